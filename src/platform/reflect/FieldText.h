/*
 * Dispatches on each member's type at compile time to turn it into text and back. ListFields
 * copies every listed field out as a name, a kind and a text. SetFieldFromText finds one field by
 * name, parses into a copy of the member and assigns the copy only when parsing succeeded, so a
 * failed edit leaves the record as it was. Errors travel as strings, and an empty string means
 * success.
 */
#pragma once
// Reading and writing listed fields as text, by name: the command line's --set NAME=VALUE and the
// tester panel both edit records this way.
#include "platform/reflect/Fields.h"

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Kelvo::Platform {

enum class FieldKind { Bool, Int, Float, Enum, String, Other };

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::string value; // current value as text
};

namespace detail {
// bool has to be tested before the integral branch: std::is_integral_v<bool> is true, so the other
// way round a bool would be reported as Int.
template <class M> constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<M, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_enum_v<M>)
        return FieldKind::Enum;
    else if constexpr (std::is_integral_v<M>)
        return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<M>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        return FieldKind::String;
    else
        return FieldKind::Other;
}

template <class M> std::string ToText(const M& v) {
    if constexpr (std::is_same_v<M, bool>)
        return v ? "true" : "false";
    else if constexpr (std::is_enum_v<M>)
        return std::to_string(static_cast<long long>(v));
    else if constexpr (std::is_integral_v<M>)
        return std::to_string(v);
    else if constexpr (std::is_floating_point_v<M>) {
        // Without a precision argument to_chars writes the shortest text that parses back to the
        // same value, so 0.1f becomes "0.1". It adds no terminator, hence the string is cut at
        // r.ptr.
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    } else if constexpr (std::is_same_v<M, std::string>)
        return v;
    else
        return {};
}

// The whole text has to be consumed: "12x" fails because end stops at the x. Empty text, a leading
// space and a value too large for N fail as well.
template <class N> bool ParseNumber(std::string_view text, N& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Returns an error text, empty on success.
template <class M> std::string FromText(std::string_view text, M& out) {
    if constexpr (std::is_same_v<M, bool>) {
        if (text == "true" || text == "1" || text == "on")
            out = true;
        else if (text == "false" || text == "0" || text == "off")
            out = false;
        else
            return "expects true or false";
        return {};
    } else if constexpr (std::is_enum_v<M>) {
        // Parsed as long long, the type ToText prints enumerations through, so a listed value can
        // be given back unchanged.
        long long n = 0;
        if (!ParseNumber(text, n))
            return "expects the enumeration's number";
        out = static_cast<M>(n);
        return {};
    } else if constexpr (std::is_integral_v<M> || std::is_floating_point_v<M>) {
        // A local takes the result because ParseNumber may already have stored 12 for "12x" when
        // it reports failure.
        M n{};
        if (!ParseNumber(text, n))
            return std::is_integral_v<M> ? "expects an integer" : "expects a number";
        out = n;
        return {};
    } else if constexpr (std::is_same_v<M, std::string>) {
        out = std::string(text);
        return {};
    } else {
        return "cannot be set from text";
    }
}
} // namespace detail

template <HasFields T> std::vector<FieldInfo> ListFields(const T& obj) {
    std::vector<FieldInfo> out;
    ForEachField(obj, [&](std::string_view name, const auto& member) {
        using M = std::decay_t<decltype(member)>;
        out.push_back({std::string(name), detail::KindOf<M>(), detail::ToText(member)});
    });
    return out;
}

// Sets the named field from text. Returns an error text naming the field, empty on success.
template <HasFields T> std::string SetFieldFromText(T& obj, std::string_view name, std::string_view text) {
    bool found = false;
    std::string error;
    ForEachField(obj, [&](std::string_view fieldName, auto& member) {
        // ForEachField visits every field and cannot stop early, so later visits do nothing once a
        // match was found; of two equal names the first wins.
        if (found || fieldName != name)
            return;
        found = true;
        using M = std::decay_t<decltype(member)>;
        M value = member;
        // For an int field "level" given "abc" the final text reads: level expects an integer, got
        // 'abc'.
        error = detail::FromText(text, value);
        if (error.empty())
            member = value;
        else
            error = std::string(name) + " " + error + ", got '" + std::string(text) + "'";
    });
    if (!found)
        return "no field named '" + std::string(name) + "'";
    return error;
}

} // namespace Kelvo::Platform
