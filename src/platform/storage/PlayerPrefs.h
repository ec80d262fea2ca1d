#pragma once
// Process-wide access to the current settings store, for the services that use the settings directly.
// The program opens the store once at start (Open with the data folder); tests install their own.
#include "platform/storage/SettingsStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Kelvo::Platform {

class PlayerPrefs {
public:
    // Makes the store in `folder` current. A store that was current is closed, losing unsaved writes.
    static void Open(const std::filesystem::path& folder);
    static void SetStore(std::unique_ptr<SettingsStore> store);
    static void Close();
    // The current store. Used before any was opened, it is an in-memory one (with a warning), so callers
    // always have a store but nothing reaches the disk by accident.
    static SettingsStore& Store();

    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

} // namespace Kelvo::Platform
