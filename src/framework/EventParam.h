#pragma once
// The values passed with an event. The bus never looks inside; receivers take out what they expect.
#include "platform/engine/Object.h"

#include <any>
#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace Kelvo {

// One untyped value. Engine objects are kept as weak references and read back by their run-time
// type (a tile sent as its concrete class is found as BaseGrid); anything else is read back as the
// exact type it was given as.
class EventValue {
public:
    EventValue() = default;
    EventValue(std::nullptr_t) {}
    template <class T>
    requires(!std::same_as<std::remove_cvref_t<T>, EventValue>) EventValue(T&& value) {
        using V = std::decay_t<T>;
        if constexpr (std::is_pointer_v<V>) {
            using U = std::remove_cv_t<std::remove_pointer_t<V>>;
            if constexpr (std::is_polymorphic_v<U>)
                if (auto* o = dynamic_cast<const Platform::Object*>(value)) {
                    m_Object = const_cast<Platform::Object*>(o);
                    m_IsObject = true;
                    return;
                }
            if (!value)
                return;
        }
        m_Value = V(std::forward<T>(value));
    }

    bool HasValue() const { return m_IsObject ? m_Object.Alive() : m_Value.has_value(); }

    // The referenced object as a T: an engine object of (or derived from) T while it lives, or a
    // pointer given as exactly T*. Null otherwise.
    template <class T> T* As() const {
        if (m_IsObject) {
            if constexpr (std::is_polymorphic_v<T>)
                return dynamic_cast<T*>(m_Object.Get());
            else
                return nullptr;
        }
        const auto* p = std::any_cast<T*>(&m_Value);
        return p ? *p : nullptr;
    }

    // A copy of a value given as exactly T; std::bad_any_cast otherwise.
    template <class T> T Get() const { return std::any_cast<T>(m_Value); }

private:
    std::any m_Value;
    Platform::Ref<Platform::Object> m_Object;
    bool m_IsObject = false;
};

struct EventParam {
    EventValue sender;
    EventValue p0;
    EventValue p1;
    EventValue p2;
    EventValue p3;
    EventValue p4;

    EventParam() = default;
    EventParam(EventValue aSender, EventValue aP0 = {}, EventValue aP1 = {}, EventValue aP2 = {},
               EventValue aP3 = {}, EventValue aP4 = {})
        : sender(std::move(aSender)), p0(std::move(aP0)), p1(std::move(aP1)), p2(std::move(aP2)),
          p3(std::move(aP3)), p4(std::move(aP4)) {}
};

} // namespace Kelvo
