#pragma once
// The key-value storage contract of the game's stores. Objects travel as JSON text through the store's
// JSON service; the typed operations are the virtual ones.
#include "persistence/IJsonService.h"

#include <functional>
#include <string>
#include <string_view>

namespace Kelvo {

class IDataService {
public:
    virtual ~IDataService() = default;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    template <class T> void SetObject(std::string_view key, const T& value) {
        SetString(key, JsonService().ToJson(value));
    }
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    // `defaultValue` when nothing is stored or the stored text does not make a T.
    template <class T> T GetObject(std::string_view key, const T& defaultValue) {
        auto value = JsonService().template FromJson<T>(GetString(key, ""));
        return value ? std::move(*value) : defaultValue;
    }
    // Like GetObject, but read field by field (IJsonService::FromJsonPerField): a wrongly typed field
    // falls back to its default, and only text that makes no record at all gives `defaultValue`.
    template <class T> T GetRecord(std::string_view key, const T& defaultValue) {
        auto value = JsonService().template FromJsonPerField<T>(GetString(key, ""), key);
        return value ? std::move(*value) : defaultValue;
    }
    // Makes the writes so far durable.
    virtual void Save() = 0;
    // Remote loading; the local stores have nothing to load and never call back.
    virtual void Load(std::function<void()> callback) = 0;
    virtual bool HasKey(std::string_view key) = 0;

    virtual IJsonService& JsonService() = 0;
};

} // namespace Kelvo
