#pragma once
// Fields listed once: a record names its fields (name and member, in declaration order) in a static
// Fields() function, and copying, JSON, the tester panel and --set all walk that one list.
//
//   struct Example {
//       int level = 1;
//       std::string name;
//       static constexpr auto Fields() {
//           return Kelvo::Platform::FieldList(KELVO_FIELD(Example, level), KELVO_FIELD(Example, name));
//       }
//   };
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Kelvo::Platform {

template <class Owner, class Member> struct Field {
    using OwnerType = Owner;
    using MemberType = Member;
    std::string_view name;
    Member Owner::*member;

    constexpr Member& Of(Owner& o) const { return o.*member; }
    constexpr const Member& Of(const Owner& o) const { return o.*member; }
};

template <class... F> constexpr auto FieldList(F... fields) { return std::make_tuple(fields...); }

template <class T>
concept HasFields = requires { T::Fields(); };

// Calls fn(name, member) for every listed field of obj, in declaration order.
template <HasFields T, class Fn> constexpr void ForEachField(T& obj, Fn&& fn) {
    std::apply([&](const auto&... field) { (fn(field.name, field.Of(obj)), ...); }, T::Fields());
}
template <HasFields T, class Fn> constexpr void ForEachField(const T& obj, Fn&& fn) {
    std::apply([&](const auto&... field) { (fn(field.name, field.Of(obj)), ...); }, T::Fields());
}

template <HasFields T> constexpr std::size_t FieldCount() { return std::tuple_size_v<decltype(T::Fields())>; }

} // namespace Kelvo::Platform

#define KELVO_FIELD(Type, member) ::Kelvo::Platform::Field<Type, decltype(Type::member)>{#member, &Type::member}
