#pragma once
// Deployment settings: outside addresses, SDK keys and built-in secrets. Each has a default in the
// code that asks for it; assets/config/Settings.json may override it, then the environment
// (PIPEFLOW_SETTING_<NAME>, name upper-cased, dots as underscores), then the command line
// (--setting name=value), the last one winning.
#include <optional>
#include <string>

namespace Kelvo::Platform {

class Settings {
public:
    static std::string GetString(const std::string& name, const std::string& defaultValue);
    static int GetInt(const std::string& name, int defaultValue);
    static bool GetBool(const std::string& name, bool defaultValue);
    // A length of time: a finite number of seconds, zero or more.
    static double GetSeconds(const std::string& name, double defaultValue);
    static std::optional<std::string> Find(const std::string& name);

    // Command-line and test overrides; they beat the file and the environment.
    static void Override(const std::string& name, const std::string& value);
    static void ClearOverrides();
    // Forgets the loaded file, so the next read loads it again (tests change the assets root).
    static void Reload();
};

} // namespace Kelvo::Platform
