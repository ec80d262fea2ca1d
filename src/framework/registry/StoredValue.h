#pragma once
// A type-erased registry or cache entry. Engine objects are held weakly: once the object is destroyed
// the entry reads null instead of dangling.
#include "platform/engine/Object.h"

#include <any>
#include <type_traits>

namespace Kelvo::Registry {

class StoredValue {
public:
    StoredValue() = default;

    template <class T> static StoredValue Of(T value) {
        StoredValue s;
        if constexpr (std::is_pointer_v<T>) {
            using U = std::remove_cv_t<std::remove_pointer_t<T>>;
            if constexpr (std::is_polymorphic_v<U>)
                if (value)
                    if (auto* o = dynamic_cast<const Platform::Object*>(value)) {
                        s.m_Object = const_cast<Platform::Object*>(o);
                        s.m_IsObject = true;
                    }
        }
        s.m_Value = std::move(value);
        return s;
    }

    // The value as a T; std::bad_any_cast when it holds another type.
    template <class T> T Get() const {
        T value = std::any_cast<T>(m_Value);
        if constexpr (std::is_pointer_v<T>)
            if (m_IsObject && !m_Object)
                return nullptr;
        return value;
    }

    // The pointer when the value is a T*, otherwise null.
    template <class T> T* Find() const {
        auto* p = std::any_cast<T*>(&m_Value);
        if (!p || (m_IsObject && !m_Object))
            return nullptr;
        return *p;
    }

private:
    std::any m_Value;
    Platform::Ref<Platform::Object> m_Object;
    bool m_IsObject = false;
};

} // namespace Kelvo::Registry
