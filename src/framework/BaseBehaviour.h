#pragma once
// Root of the game's components: per-type lookup caches, so that scene and component searches run
// once per type; and _BaseBehaviour, which adds the accessors to the shared state.
#include "framework/Controllers.h"
#include "framework/Pool.h"
#include "framework/SharedTypes.h"
#include "framework/registry/StoredValue.h"
#include "framework/registry/TypeKey.h"
#include "platform/Platform.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Kelvo {

class BaseBehaviour : public Component {
public:
    BaseBehaviour() = default;
    // A copy searches for itself: cached results would point into the original's tree.
    BaseBehaviour(const BaseBehaviour& o) : Component(o) {}

    // First object of type T in the scene, searched once per process; a miss is remembered too,
    // until SingleClear<T>().
    template <class T> static T* SingleFind() {
        auto& map = FindDictionary();
        auto it = map.find(Registry::TypeKeyOf<T>());
        if (it == map.end())
            it = map.emplace(Registry::TypeKeyOf<T>(),
                             Registry::StoredValue::Of<T*>(Engine::Require().world().FindObjectOfType<T>()))
                     .first;
        return it->second.template Get<T*>();
    }

    // First component of type T on this object, searched once.
    template <class T> T* SingleGet() {
        auto it = GetDictionary.find(Registry::TypeKeyOf<T>());
        if (it == GetDictionary.end())
            it = GetDictionary
                     .emplace(Registry::TypeKeyOf<T>(), Registry::StoredValue::Of<T*>(GetComponent<T>()))
                     .first;
        return it->second.template Get<T*>();
    }

    // First component of type T on this object or its descendants, searched once; includeInactive
    // only counts on that first call.
    template <class T> T* SingleGetChild(bool includeInactive = false) {
        auto it = GetChildDictionary.find(Registry::TypeKeyOf<T>());
        if (it == GetChildDictionary.end())
            it = GetChildDictionary
                     .emplace(Registry::TypeKeyOf<T>(),
                              Registry::StoredValue::Of<T*>(GetComponentInChildren<T>(includeInactive)))
                     .first;
        return it->second.template Get<T*>();
    }

    // The value made by createFunc on the first call for the key (customName, or T's full name when
    // empty). Values of any type, e.g. a position under "ContainerStartPos". A value of another type
    // stored under the key throws std::bad_any_cast.
    template <class T>
    T SingleCreateIfNotExist(const std::function<T()>& createFunc, std::string_view customName = {}) {
        const std::string key = KeyFor<T>(customName);
        auto it = CreateIfNotExistDictionary.find(key);
        if (it == CreateIfNotExistDictionary.end())
            it = CreateIfNotExistDictionary.emplace(key, Registry::StoredValue::Of<T>(createFunc())).first;
        return it->second.template Get<T>();
    }
    template <class T>
    T SingleCreateIfNotExist(std::string_view customName, const std::function<T()>& createFunc) {
        return SingleCreateIfNotExist<T>(createFunc, customName);
    }

    template <class T> void SetSingleCreateIfNotExist(T obj, std::string_view customName = {}) {
        CreateIfNotExistDictionary.insert_or_assign(KeyFor<T>(customName),
                                                    Registry::StoredValue::Of<T>(std::move(obj)));
    }

    // Forgets T's made value (custom-named ones stay) and T's scene search. The component caches stay.
    template <class T> void SingleClear() {
        CreateIfNotExistDictionary.erase(std::string(Registry::TypeName<T>()));
        FindDictionary().erase(Registry::TypeKeyOf<T>());
    }

    // Forgets every scene search (tests, and a full restart of the game).
    static void ClearFindDictionary() { FindDictionary().clear(); }

protected:
    std::unordered_map<Registry::TypeKey, Registry::StoredValue> GetDictionary;
    std::unordered_map<Registry::TypeKey, Registry::StoredValue> GetChildDictionary;
    std::unordered_map<std::string, Registry::StoredValue> CreateIfNotExistDictionary;

private:
    static std::unordered_map<Registry::TypeKey, Registry::StoredValue>& FindDictionary();

    template <class T> static std::string KeyFor(std::string_view customName) {
        return std::string(customName.empty() ? Registry::TypeName<T>() : customName);
    }
};

// Base of the game's components. Inside a derived class the accessor Game() hides the class Game;
// name the type as Kelvo::Game there.
class _BaseBehaviour : public BaseBehaviour {
public:
    template <class T = ServicesController> static T* Services() { return Controllers::Get<T>(); }
    template <class T = ::Kelvo::Game> static T* Game() { return Pool::Get<T>(); }
    template <class T = GamePlayGroup> static T* GamePlay() { return Pool::Get<T>(); }
    template <class T = PlayerSecret> static T* PlayerData() { return Pool::Get<T>(); }
    template <class T = UIGroup> static T* UI() { return Pool::Get<T>(); }
    template <class T = GameConfig> static T* Config() { return Pool::Get<T>(); }
};

} // namespace Kelvo
