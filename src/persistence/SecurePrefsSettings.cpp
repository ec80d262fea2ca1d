/*
 * Lays the deployment settings over the built-in values, each one independently of the others.
 */
#include "persistence/SecurePrefsSettings.h"

#include "platform/config/Settings.h"
#include "platform/engine/Log.h"

#include <charconv>

namespace Kelvo {

SecurePrefsSettings SecurePrefsSettings::FromSettings() {
    SecurePrefsSettings s;
    s.keyPassPhrase = Platform::Settings::GetString("securePrefs.keyPassPhrase", s.keyPassPhrase);
    s.valuePassPhrase = Platform::Settings::GetString("securePrefs.valuePassPhrase", s.valuePassPhrase);
    if (const auto hex = Platform::Settings::Find("securePrefs.salt")) {
        // Parsed into a separate array, so a failure halfway leaves the built-in salt whole.
        decltype(s.salt) salt{};
        // Checked first because the loop reads two characters per byte without looking for the
        // end.
        bool ok = hex->size() == salt.size() * 2;
        for (std::size_t i = 0; ok && i < salt.size(); ++i) {
            const char* begin = hex->data() + 2 * i;
            const auto [end, ec] = std::from_chars(begin, begin + 2, salt[i], 16);
            // Both characters must be consumed; "3g" stops after one and fails.
            ok = ec == std::errc() && end == begin + 2;
        }
        if (ok)
            s.salt = salt;
        else
            Platform::Debug::LogError(
                "securePrefs.salt must be 16 hexadecimal digits; the built-in salt is used");
    }
    return s;
}

} // namespace Kelvo
