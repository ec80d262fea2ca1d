#pragma once
// Process-wide registry of controllers, one per static type. Controllers register themselves from
// LocateController(); everyone else finds them here.
#include "framework/registry/StoredValue.h"
#include "framework/registry/TypeKey.h"

#include <cstddef>
#include <unordered_map>

namespace Kelvo {

class Controllers {
public:
    // Stores controller under T, replacing any earlier one. A null controller is logged and stored
    // all the same, so that later lookups of T read null.
    template <class T> static void Add(T* controller) {
        if (!controller)
            LogNullController();
        Map()[Registry::TypeKeyOf<T>()] = Registry::StoredValue::Of<T*>(controller);
    }

    // The controller stored under T; null when none is (or it was destroyed). Never creates anything.
    template <class T> static T* Get() {
        const auto& map = Map();
        const auto it = map.find(Registry::TypeKeyOf<T>());
        return it == map.end() ? nullptr : it->second.template Find<T>();
    }

    template <class T> static bool Has() { return Map().contains(Registry::TypeKeyOf<T>()); }
    static std::size_t Count() { return Map().size(); }
    // Forgets every controller (tests, and a full restart of the game).
    static void Clear() { Map().clear(); }

private:
    static std::unordered_map<Registry::TypeKey, Registry::StoredValue>& Map();
    static void LogNullController();
};

} // namespace Kelvo
