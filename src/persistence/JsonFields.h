#pragma once
// Conversion between values and JSON trees, driven by the field lists of records (platform/reflect).
//
// Supported: bool, integers, floating point, enums (as their number), std::string, std::optional (null
// when empty), std::vector, 3-vectors (an array [x, y, z]), and records with Fields() (an object with the
// fields in declaration order).
// FromTree is strict about types (a value of the wrong kind, or an integer out of range, fails the whole
// read) and lenient about shape (keys that name no field are ignored, missing keys leave the field as
// it was). FromTreePerField is lenient per field instead, for stored records that must survive one bad
// value.
#include "platform/engine/Math.h"
#include "platform/reflect/Fields.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kelvo {

// Object keys keep their insertion order, so records come out in declaration order.
using JsonTree = nlohmann::ordered_json;

namespace JsonFields {
namespace Detail {
template <class T> inline constexpr bool kIsOptional = false;
template <class U> inline constexpr bool kIsOptional<std::optional<U>> = true;
template <class T> inline constexpr bool kIsVector = false;
template <class U, class A> inline constexpr bool kIsVector<std::vector<U, A>> = true;
template <class> inline constexpr bool kUnsupported = false;

// A float widened as is prints its binary noise (0.1f -> 0.10000000149011612); widen its shortest text
// instead so it prints as written.
inline double WidenShortest(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double wide = value;
    std::from_chars(text, end, wide);
    return wide;
}
} // namespace Detail

template <class T> JsonTree ToTree(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T> || std::is_same_v<T, double>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return Detail::WidenShortest(value);
    } else if constexpr (std::is_same_v<T, Platform::Vector3>) {
        return JsonTree::array({ToTree(value.x), ToTree(value.y), ToTree(value.z)});
    } else if constexpr (Detail::kIsOptional<T>) {
        return value ? ToTree(*value) : JsonTree(nullptr);
    } else if constexpr (Detail::kIsVector<T>) {
        JsonTree array = JsonTree::array();
        for (const auto& element : value)
            array.push_back(ToTree(static_cast<const typename T::value_type&>(element)));
        return array;
    } else if constexpr (Platform::HasFields<T>) {
        JsonTree object = JsonTree::object();
        Platform::ForEachField(value, [&](std::string_view name, const auto& member) {
            object.emplace(std::string(name), ToTree(member));
        });
        return object;
    } else {
        static_assert(Detail::kUnsupported<T>, "this type has no JSON form");
    }
}

// Reads `tree` into `out`. On failure answers false with `error` naming the field and the problem;
// `out` may then be partly written.
template <class T> bool FromTree(const JsonTree& tree, T& out, std::string& error) {
    const auto expected = [&](const char* what) {
        error = std::string("expected ") + what + ", found " + tree.type_name();
        return false;
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!tree.is_boolean())
            return expected("a boolean");
        out = tree.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (!FromTree(tree, number, error))
            return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (tree.is_number_unsigned()) {
            const auto v = tree.get<std::uint64_t>();
            if (!std::in_range<T>(v))
                return expected("an integer in range");
            out = static_cast<T>(v);
            return true;
        }
        if (!tree.is_number_integer())
            return expected("an integer");
        const auto v = tree.get<std::int64_t>();
        if (!std::in_range<T>(v))
            return expected("an integer in range");
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!tree.is_number())
            return expected("a number");
        const auto v = tree.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (std::fabs(v) > FLT_MAX)
                return expected("a number in range");
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!tree.is_string())
            return expected("a string");
        out = tree.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, Platform::Vector3>) {
        if (!tree.is_array() || tree.size() != 3)
            return expected("an array of 3 numbers");
        Platform::Vector3 v{};
        for (int i = 0; i < 3; ++i) {
            if (!FromTree(tree[static_cast<std::size_t>(i)], v[i], error)) {
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
        }
        out = v;
        return true;
    } else if constexpr (Detail::kIsOptional<T>) {
        if (tree.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type value{};
        if (!FromTree(tree, value, error))
            return false;
        out = std::move(value);
        return true;
    } else if constexpr (Detail::kIsVector<T>) {
        if (!tree.is_array())
            return expected("an array");
        T values;
        values.reserve(tree.size());
        for (std::size_t i = 0; i < tree.size(); ++i) {
            typename T::value_type value{};
            if (!FromTree(tree[i], value, error)) {
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
            values.push_back(std::move(value));
        }
        out = std::move(values);
        return true;
    } else if constexpr (Platform::HasFields<T>) {
        if (!tree.is_object())
            return expected("an object");
        bool ok = true;
        Platform::ForEachField(out, [&](std::string_view name, auto& member) {
            if (!ok)
                return;
            const auto it = tree.find(name);
            if (it != tree.end() && !FromTree(*it, member, error)) {
                error = std::string(name) + ": " + error;
                ok = false;
            }
        });
        return ok;
    } else {
        static_assert(Detail::kUnsupported<T>, "this type has no JSON form");
    }
}

// A field that cannot be read from `tree`.
struct FieldProblem {
    std::string field;
    std::string problem;
};

// Reads the record `tree` into `out` field by field: a field whose value does not fit keeps the value it
// had in `out` (its default in a fresh record) and is listed in `problems`; the other fields are read as
// FromTree reads them. Fails, with `error` set, only when `tree` is not an object.
template <class T>
requires Platform::HasFields<T>
bool FromTreePerField(const JsonTree& tree, T& out, std::vector<FieldProblem>& problems, std::string& error) {
    if (!tree.is_object()) {
        error = std::string("expected an object, found ") + tree.type_name();
        return false;
    }
    Platform::ForEachField(out, [&](std::string_view name, auto& member) {
        const auto it = tree.find(name);
        if (it == tree.end())
            return;
        // Read into a copy, so a value that fails half way leaves the field whole.
        auto value = member;
        std::string problem;
        if (FromTree(*it, value, problem))
            member = std::move(value);
        else
            problems.push_back({std::string(name), std::move(problem)});
    });
    return true;
}

} // namespace JsonFields
} // namespace Kelvo
