#pragma once
// Keys for the type-keyed registries and caches.
#include <string_view>
#include <type_traits>

namespace Kelvo::Registry {

template <class T> struct TypeTag { static constexpr char id = 0; };

using TypeKey = const void*;

// One key per static type. Works for types that are only declared, so registries can be asked for
// classes a translation unit never sees in full.
template <class T> constexpr TypeKey TypeKeyOf() {
    return &TypeTag<std::remove_cv_t<T>>::id;
}

// The full, readable name of T, e.g. "Kelvo::Platform::Transform".
template <class T> constexpr std::string_view TypeName() {
    // gcc: "... TypeName() [with T = X; std::string_view = ...]"; clang: "... TypeName() [T = X]".
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr std::size_t start = f.find("T = ") + 4;
    constexpr std::size_t end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
}

} // namespace Kelvo::Registry
