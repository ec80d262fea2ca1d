#pragma once
// Process-wide registry of groups and shared data records, one per static type.
//
// Two kinds of entries: groups (engine components) register themselves with Set(this) and are held
// weakly, so a destroyed group reads null; data records are owned by the pool (shared_ptr) and are
// created with their default constructor on first Get. Get returns a plain pointer either way.
#include "framework/registry/StoredValue.h"
#include "framework/registry/TypeKey.h"
#include "platform/engine/GameObject.h"

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace Kelvo {

class Pool {
public:
    template <class T> using Factory = std::function<std::unique_ptr<T>()>;

    // An engine object (a group) under T, held weakly. Null is refused and logged; the earlier entry stays.
    template <class T>
    requires std::derived_from<T, Platform::Object>
    static void Set(T* t) {
        if (!t)
            return LogNullSet();
        Singles()[Registry::TypeKeyOf<T>()] = Entry{Registry::StoredValue::Of<T*>(t), nullptr};
    }

    // A data record under T, owned by the pool. Null is refused and logged; the earlier entry stays.
    template <class T> static void Set(std::shared_ptr<T> t) {
        if (!t)
            return LogNullSet();
        T* raw = t.get();
        Singles()[Registry::TypeKeyOf<T>()] = Entry{Registry::StoredValue::Of<T*>(raw), std::move(t)};
    }

    // The object under T. With nothing stored, a data record is created, stored and returned; a
    // component type reads null (groups must have registered themselves first), as does a group
    // that has been destroyed.
    template <class T> static T* Get() {
        auto& map = Singles();
        const auto it = map.find(Registry::TypeKeyOf<T>());
        if (it != map.end())
            return it->second.value.template Find<T>();
        if constexpr (Creatable<T>) {
            auto created = std::make_shared<T>();
            T* raw = created.get();
            map.emplace(Registry::TypeKeyOf<T>(),
                        Entry{Registry::StoredValue::Of<T*>(raw), std::move(created)});
            return raw;
        } else {
            return nullptr;
        }
    }

    template <class T> static void SetCreate(Factory<T> functionCreate) {
        Factories()[Registry::TypeKeyOf<T>()] = std::move(functionCreate);
    }

    // A fresh object on every call, owned by the caller: the registered factory's result, else a
    // default-constructed T. Nothing is stored.
    template <class T> static std::unique_ptr<T> GetCreate() {
        auto& map = Factories();
        if (const auto it = map.find(Registry::TypeKeyOf<T>()); it != map.end()) {
            const auto* factory = std::any_cast<Factory<T>>(&it->second);
            return factory && *factory ? (*factory)() : nullptr;
        }
        if constexpr (Creatable<T>)
            return std::make_unique<T>();
        else
            return nullptr;
    }

    static void ClearAll() {
        ClearAllSingle();
        ClearAllCreate();
    }
    static void ClearAllSingle() { Singles().clear(); }
    static void ClearAllCreate() { Factories().clear(); }

private:
    // Components live on objects; the pool never makes loose ones.
    template <class T>
    static constexpr bool Creatable =
        std::is_default_constructible_v<T> && !std::derived_from<T, Platform::Component>;

    struct Entry {
        Registry::StoredValue value;
        std::shared_ptr<void> owned; // data records only
    };

    static std::unordered_map<Registry::TypeKey, Entry>& Singles();
    static std::unordered_map<Registry::TypeKey, std::any>& Factories();
    static void LogNullSet();
};

} // namespace Kelvo
