#pragma once
// The built-in secrets of the encrypting store. Changing any of them orphans every entry already stored
// (names and values no longer match), so a shipped game keeps them for good.
#include <array>
#include <cstdint>
#include <string>

namespace Kelvo {

struct SecurePrefsSettings {
    // Derives the key salt string that is mixed into every entry name.
    std::string keyPassPhrase = "Pipeflow/entry-names/6fQk2Lz9";
    // Derives the AES key and IV of the entry values.
    std::string valuePassPhrase = "Pipeflow/entry-values/Tr8wXb3m";
    std::array<std::uint8_t, 8> salt = {0x3a, 0x91, 0x5c, 0xe2, 0x07, 0xb4, 0x68, 0xdf};

    // The built-in values with the deployment settings securePrefs.keyPassPhrase,
    // securePrefs.valuePassPhrase and securePrefs.salt (16 hexadecimal digits) over them.
    static SecurePrefsSettings FromSettings();
};

} // namespace Kelvo
