/*
 * Answers each lookup by name from three layers, held as text: overrides, then the environment,
 * then a JSON file. The typed getters go through Find and convert the text on each call, so a
 * malformed value is logged at every read and the caller's default is returned. Overrides and the
 * parsed file live in one shared state object; the environment is queried afresh each time.
 */
#include "platform/config/Settings.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace Kelvo::Platform {
namespace {
struct SettingsState {
    bool loaded = false;
    std::map<std::string, std::string> file;
    std::map<std::string, std::string> overrides;
};
SettingsState& State() {
    static SettingsState s;
    return s;
}

void LoadFile(SettingsState& s) {
    if (s.loaded)
        return;
    // Set before reading, so a missing or malformed file is tried once and not again until Reload.
    s.loaded = true;
    s.file.clear();
    const auto text = Resources::LoadText("config/Settings.json");
    if (!text)
        return;
    // With exceptions off, a syntax error yields a discarded value, which the object test below
    // also rejects.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Debug::LogError(Resources::FullPath("config/Settings.json") +
                        ": not a JSON object; settings keep their defaults");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // Values become text that the getters can parse: true is stored as "1". A bare 0.5 is
        // rejected, so fractions must be written as strings, "0.5".
        if (value.is_string())
            s.file[key] = value.get<std::string>();
        else if (value.is_number_integer() || value.is_boolean())
            s.file[key] =
                value.is_boolean() ? (value.get<bool>() ? "1" : "0") : std::to_string(value.get<long long>());
        else
            Debug::LogError(Resources::FullPath("config/Settings.json") + ": field '" + key +
                            "' must be a string, an integer or a bool");
    }
}

// For example, "adnetwork.fillRate" becomes PIPEFLOW_SETTING_ADNETWORK_FILLRATE. Names differing
// only in case or punctuation share one variable.
std::string EnvName(const std::string& name) {
    std::string env = "PIPEFLOW_SETTING_";
    for (char c : name)
        env += std::isalnum(static_cast<unsigned char>(c))
                   ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                   : '_';
    return env;
}

// The whole text as one number.
template <class T> bool ParseAll(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Checking the end pointer rejects trailing text: "12px" stops after 12, and "1.5" read as an
    // int stops at the dot.
    return ec == std::errc() && end == text.data() + text.size();
}
} // namespace

std::optional<std::string> Settings::Find(const std::string& name) {
    SettingsState& s = State();
    if (auto it = s.overrides.find(name); it != s.overrides.end())
        return it->second;
    // A variable that is set but empty still counts as found and hides the file's value.
    if (const char* env = std::getenv(EnvName(name).c_str()))
        return std::string(env);
    LoadFile(s);
    if (auto it = s.file.find(name); it != s.file.end())
        return it->second;
    return std::nullopt;
}

std::string Settings::GetString(const std::string& name, const std::string& defaultValue) {
    return Find(name).value_or(defaultValue);
}

int Settings::GetInt(const std::string& name, int defaultValue) {
    const auto v = Find(name);
    if (!v)
        return defaultValue;
    int out = 0;
    if (!ParseAll(*v, out)) {
        Debug::LogError("Setting '" + name + "' is not an integer: '" + *v + "'");
        return defaultValue;
    }
    return out;
}

double Settings::GetSeconds(const std::string& name, double defaultValue) {
    const auto v = Find(name);
    if (!v)
        return defaultValue;
    double out = 0.0;
    // from_chars accepts "inf" and "nan", hence the finite check.
    if (!ParseAll(*v, out) || !std::isfinite(out) || out < 0.0) {
        Debug::LogError("Setting '" + name + "' is not a number of seconds, zero or more: '" + *v + "'");
        return defaultValue;
    }
    return out;
}

bool Settings::GetBool(const std::string& name, bool defaultValue) {
    const auto v = Find(name);
    if (!v)
        return defaultValue;
    if (*v == "1" || *v == "true")
        return true;
    if (*v == "0" || *v == "false")
        return false;
    Debug::LogError("Setting '" + name + "' is not a bool: '" + *v + "'");
    return defaultValue;
}

void Settings::Override(const std::string& name, const std::string& value) {
    State().overrides[name] = value;
}
void Settings::ClearOverrides() {
    State().overrides.clear();
}
void Settings::Reload() {
    // Overrides survive; the old file entries are cleared by the next LoadFile.
    State().loaded = false;
}

} // namespace Kelvo::Platform
