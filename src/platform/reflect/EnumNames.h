#pragma once
// Value names of an enumeration, for text that names values rather than numbers (spreadsheet cells).
// An enumeration opts in with a function found by argument-dependent lookup, beside its declaration:
//
//   constexpr auto EnumValueNames(Colour) {
//       return std::to_array<Kelvo::Platform::EnumName<Colour>>({{"Red", Colour::Red}, ...});
//   }
#include <optional>
#include <string_view>
#include <type_traits>

namespace Kelvo::Platform {

template <class E> struct EnumName {
    std::string_view name;
    E value;
};

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires(E e) {
    EnumValueNames(e);
};

// The value whose name equals `text` ignoring case, or none.
template <HasEnumNames E> std::optional<E> EnumFromName(std::string_view text) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const auto& entry : EnumValueNames(E{})) {
        if (entry.name.size() != text.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; same && i < text.size(); ++i)
            same = lower(entry.name[i]) == lower(text[i]);
        if (same)
            return entry.value;
    }
    return std::nullopt;
}

} // namespace Kelvo::Platform
