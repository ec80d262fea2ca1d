/*
 * Forwards typed settings to the platform's static PlayerPrefs store under the caller's own key,
 * unchanged and without caching. Bools have no call of their own there and go through this class's
 * SetInt and GetInt, so SetBool and GetBool must agree on the encoding.
 */
#include "persistence/PlayerPrefsModule.h"

#include "platform/storage/PlayerPrefs.h"

namespace Kelvo {
using Platform::PlayerPrefs;

void PlayerPrefsModule::SetInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
}
void PlayerPrefsModule::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}
void PlayerPrefsModule::SetFloat(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
}
void PlayerPrefsModule::SetString(std::string_view key, std::string_view value) {
    PlayerPrefs::SetString(key, value);
}

int PlayerPrefsModule::GetInt(std::string_view key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}

// -1 stands for "not stored": a bool is only ever written as 0 or 1.
bool PlayerPrefsModule::GetBool(std::string_view key, bool defaultValue) {
    // With a default of true, a missing entry comes back as -1 and answers true, while a stored 0
    // answers false.
    const int value = GetInt(key, -1);
    return value == -1 ? defaultValue : value != 0;
}

float PlayerPrefsModule::GetFloat(std::string_view key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}

std::string PlayerPrefsModule::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

void PlayerPrefsModule::Save() {
    PlayerPrefs::Save();
}
void PlayerPrefsModule::Load(std::function<void()>) {}
bool PlayerPrefsModule::HasKey(std::string_view key) {
    return PlayerPrefs::HasKey(key);
}

} // namespace Kelvo
