#pragma once
// Base of the configuration assets: a memo of values computed once per asset, keyed by name.
#include "framework/registry/TypeKey.h"

#include <any>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Kelvo {

class BaseConfig {
public:
    std::map<std::string, std::any> CreateIfNotExistDictionary;

    // The value under customName (the full name of T when empty), created by create() on first use.
    // Throws std::bad_any_cast when the key holds a value of another type.
    template <class T, class Create>
    T SingleCreateIfNotExist(Create&& create, std::string_view customName = {}) {
        const std::string key = KeyOf<T>(customName);
        auto it = CreateIfNotExistDictionary.find(key);
        if (it == CreateIfNotExistDictionary.end())
            it = CreateIfNotExistDictionary.emplace(key, std::any(T(std::forward<Create>(create)()))).first;
        return std::any_cast<T>(it->second);
    }

    template <class T> void SetSingleCreateIfNotExist(T value, std::string_view customName = {}) {
        CreateIfNotExistDictionary[KeyOf<T>(customName)] = std::any(std::move(value));
    }

    void SingleClear(std::string_view customName) {
        CreateIfNotExistDictionary.erase(std::string(customName));
    }
    template <class T> void SingleClear() { SingleClear(Registry::TypeName<T>()); }

    // Saving is the design tool's business; the game only marks the asset.
    void SetDirtyAndSave() { m_IsDirty = true; }
    bool IsDirty() const { return m_IsDirty; }

private:
    template <class T> static std::string KeyOf(std::string_view customName) {
        return std::string(customName.empty() ? Registry::TypeName<T>() : customName);
    }

    bool m_IsDirty = false;
};

} // namespace Kelvo
