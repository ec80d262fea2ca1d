// The encrypted player record. Selector bit 0: 0 the bytes are the stored text (Base64 of the cipher,
// through every check of the decrypt path); 1 the bytes are the record's JSON, encrypted first so the
// fuzzer reaches the record parser behind the digest check. Either way the record is then read as the
// game reads it at start.
#include "FuzzInput.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/PlayerSecret.h"
#include "persistence/SecurePlayerPrefsModule.h"
#include "platform/storage/PlayerPrefs.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Kelvo::JsonDotNetModule json;
    // The key derivation is slow by design; one module serves every input.
    static Kelvo::SecurePlayerPrefsModule secure(json);
    static const bool ready = [] {
        Kelvo::Platform::PlayerPrefs::SetStore(Kelvo::Platform::SettingsStore::InMemory());
        return true;
    }();
    (void)ready;

    const auto input = Kelvo::Fuzz::Split(data, size);
    const std::string stored =
        (input.selector & 1) == 0 ? std::string(input.text) : secure.EncryptValue(input.text);
    (void)secure.DecryptValue(stored);
    Kelvo::Platform::PlayerPrefs::SetString(secure.EntryName("PlayerSecret"), stored);
    const Kelvo::PlayerSecret record =
        secure.GetObject<Kelvo::PlayerSecret>("PlayerSecret", Kelvo::PlayerSecret());
    (void)record;
    return 0;
}
