#pragma once
// Design-time import of a table from a spreadsheet: CSV text to rows, rows to records by column
// title, and the stage table's import with its change count.
#include "persistence/JsonFields.h"
#include "platform/reflect/EnumNames.h"
#include "platform/reflect/Fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Kelvo {

class AutoLevelSheetConfig;

namespace SheetImport {

using Rows = std::vector<std::vector<std::string>>;

// Rows of CSV text. Quoted line breaks and commas stay inside their cell; each line is cut to the
// first line's cell count.
Rows ParseCsv(std::string text, bool skipFirstLine);

// The first non-empty parenthesised part dropped, then spaces removed, trimmed and lower-cased.
std::string NormalizeTitle(std::string_view title);

bool IsBlank(std::string_view text);

namespace Detail {

template <class T> inline constexpr bool kIsList = false;
template <class U, class A> inline constexpr bool kIsList<std::vector<U, A>> = true;

inline std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

template <class N> std::optional<N> ParseNumber(std::string_view cell) {
    const std::string_view text = TrimSpace(cell);
    if (text.empty())
        return N{};
    N value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A cell naming no value of the field's enumeration.
struct UnknownEnumName : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Spaces removed, trimmed, matched ignoring case; an empty cell gives none.
template <Platform::HasEnumNames E> std::optional<E> ConvertEnum(const std::string& cell) {
    std::string name;
    for (char c : cell)
        if (c != ' ')
            name += c;
    const std::string_view text = TrimSpace(name);
    if (text.empty())
        return std::nullopt;
    if (auto value = Platform::EnumFromName<E>(text))
        return value;
    std::string known;
    for (const auto& entry : EnumValueNames(E{}))
        known += (known.empty() ? "" : ", ") + std::string(entry.name);
    throw UnknownEnumName("'" + cell + "' names none of " + known);
}

// Nullopt leaves the field as it is; so does an enumeration without value names.
template <class M> std::optional<M> Convert(const std::string& cell) {
    if constexpr (std::is_same_v<M, bool>)
        return !cell.empty(); // any text is true, "false" included
    else if constexpr (std::is_same_v<M, std::string>)
        return cell;
    else if constexpr (Platform::HasEnumNames<M>)
        return ConvertEnum<M>(cell);
    else if constexpr (std::is_enum_v<M>)
        return std::nullopt;
    else if constexpr (std::is_integral_v<M> || std::is_floating_point_v<M>)
        return ParseNumber<M>(cell);
    else
        return std::nullopt;
}

template <class M> void Assign(M& member, const std::string& cell) {
    if constexpr (kIsList<M>) {
        if (auto v = Convert<typename M::value_type>(cell))
            member.push_back(std::move(*v));
    } else if (auto v = Convert<M>(cell)) {
        member = std::move(*v);
    }
}

inline std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace Detail

// Records from rows whose first row holds the column titles. A column feeds the field whose
// lower-cased name equals its normalised title; rows blank in every such column are skipped.
// Throws std::invalid_argument for a row without a cell in such a column, or for a cell naming no
// value of its field's enumeration (with the row and column).
template <Platform::HasFields E> std::vector<E> ParseRows(const Rows& rows) {
    std::vector<E> out;
    if (rows.empty())
        return out;
    std::vector<std::string> fieldOfColumn;
    const E probe{};
    for (const std::string& title : rows.front()) {
        const std::string key = NormalizeTitle(title);
        std::string found;
        Platform::ForEachField(probe, [&](std::string_view name, const auto&) {
            if (Detail::Lower(name) == key)
                found = Detail::Lower(name);
        });
        fieldOfColumn.push_back(found);
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        // A line with nothing on it (a sheet export ends with a line break) is a blank row, not a
        // short one.
        if (std::all_of(row.begin(), row.end(), [](const std::string& cell) { return IsBlank(cell); }))
            continue;
        E record{};
        bool blank = true;
        for (std::size_t c = 0; c < fieldOfColumn.size(); ++c) {
            if (fieldOfColumn[c].empty())
                continue;
            if (c >= row.size())
                throw std::invalid_argument("sheet row " + std::to_string(r) + " has no cell in column " +
                                            std::to_string(c + 1) + " (" + rows.front()[c] + ")");
            const std::string& cell = row[c];
            blank = blank && IsBlank(cell);
            Platform::ForEachField(record, [&](std::string_view name, auto& member) {
                if (Detail::Lower(name) != fieldOfColumn[c])
                    return;
                try {
                    Detail::Assign(member, cell);
                } catch (const Detail::UnknownEnumName& e) {
                    throw std::invalid_argument("sheet row " + std::to_string(r) + ", column " +
                                                std::to_string(c + 1) + " (" + rows.front()[c] +
                                                "): " + e.what());
                }
            });
        }
        if (!blank)
            out.push_back(std::move(record));
    }
    return out;
}

// |count difference| plus the positions, below the shorter count, whose JSON differs.
template <class T> int CountChanges(const std::vector<T>& before, const std::vector<T>& after) {
    const std::size_t common = std::min(before.size(), after.size());
    int changes = static_cast<int>(std::max(before.size(), after.size()) - common);
    for (std::size_t i = 0; i < common; ++i)
        if (JsonFields::ToTree(before[i]).dump() != JsonFields::ToTree(after[i]).dump())
            ++changes;
    return changes;
}

// Replaces the stage table with the rows' stages: reports true, then logs the change count.
void ParseCSVToScriptableObject(const Rows& rows, AutoLevelSheetConfig& asset,
                                const std::function<void(bool)>& onLoadComplete = {});

} // namespace SheetImport
} // namespace Kelvo
