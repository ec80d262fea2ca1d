// Expected entries were produced outside this code base: entry names and key material with Python's
// hashlib (md5, pbkdf2_hmac('sha1', ..., 1000)), values with `openssl enc -aes-256-cbc -K .. -iv ..
// -base64 -A` over the value followed by its MD5 hex digest. They pin the default secrets: if they
// change, every stored player record becomes unreadable.
//   key salt string  /Jg7V3k6yI/kJyJSVcHOFA==
//   AES key          af3d412e7ed67a03d3271cfa9337937547e7a20b723d275b915bcedf0fd5e439
//   IV               21877402916986b50c6d199361c42e39
#include "TestSupport.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/PlayerSecret.h"
#include "persistence/SecurePlayerPrefsModule.h"
#include "platform/crypto/Crypto.h"
#include "platform/storage/PlayerPrefs.h"

#include <functional>

namespace Kelvo {
namespace {
namespace Crypto = Platform::Crypto;
using Platform::PlayerPrefs;
using Platform::SettingsStore;

// Stored names for "PlayerData" and "Level". With them the tests reach the raw entries through
// PlayerPrefs, bypassing the module.
constexpr const char* kPlayerDataEntry = "0e2caa4af6cc92175b0d5f7057c7c2be";
constexpr const char* kLevelEntry = "21490f4646d9bd044f4518e3b4dede8f";

// Holds the encrypted JSON of a default PlayerSecret, so renaming or reordering a field, or
// changing an initial value, breaks this constant even if the cryptography stays the same.
constexpr const char* kNewPlayerValue =
    "iuVyPnw/rEFB/i4IxkDLBVHNfIXMUc3nZM0Yt2z9GTc4oChUGA5sVm6g9LcTFV6hmttwtzW0gI8bUiuErag6nEW0HBeg5cMTiog5O6/"
    "bWgf+xsAQGnclcbOMzQYQeI7T5dWrcNoTZu7Xea8HG6LPTJJA7m8uzTe0Bi1OfnUn0AYbgjmvzUqh3c3A+s8wZTPMu+"
    "2Vfmphwu1KIKozc+63yrGJ2fUGqFYk/eGOP5M7/"
    "KbWwr4S5aG3iyJKl1ugtK3URZIzGxkHMAW7AuqrVAdoekVmIo4end6YDiUJGRKamlk=";
// Numbers are encrypted as decimal text. Here 2 characters plus the 32 of the digest make 34
// bytes, padded to 48, which gives 64 Base64 characters.
constexpr const char* kInt42Value = "CqbPrtVBhjElx39y7AfscRYZz3OCpjOnM7wiAT94+EX/cSURWwDwDx53TBoRIBiN";
constexpr const char* kFloatTenthValue = "DFZ5ZKOmPHNqFYsgwwtA7czTD+HvbeuMXbreHW9J6DiTF8CSS/kzQ3q+Z8KGsbyn";
constexpr const char* kHelloValue = "Qq45Wsu+uucgMUtTWoO7yQMsAGQOu24h1/nzbBR/lDNS5nwX5VdQq+lqZcgyrL2u";
// The plain text is just the 32 characters of the digest. This is how a stored empty string stays
// distinct from a missing entry.
constexpr const char* kEmptyValue = "bP/vqFzBT9H5yt0IQd1TLxuKxTdyeTsehJ63DgodmgurtaPaZxtyzumYjLmD3pVQ";
// "hello" with the digest of "hellp".
constexpr const char* kWrongDigestValue = "Z1cM1AmkNbFvV6TGNgJUEG65RtHiMRhE/pnfC8cAJccnkwvlVkWf+AYLWlGx4CsR";
// "too short": decrypts, but is shorter than a digest.
constexpr const char* kShortValue = "dGYSJOou8IVeXBFDzFOM4g==";
// "hello" with its digest, under the value pass phrase "some other pass phrase".
constexpr const char* kOtherKeyHelloValue =
    "hRc2fuNKjZFtSPL1pDJBmbhAyq6NE1+4DVeZaK+U0X87fAbzs0CqOCjbFQ6C4jih";

class SecureStore : public testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetStore(SettingsStore::InMemory()); }
    void TearDown() override { PlayerPrefs::Close(); }

    JsonDotNetModule json;
    // Must follow json, from which it is built.
    SecurePlayerPrefsModule secure{json};
};

TEST_F(SecureStore, WritesTheReferenceEntries) {
    struct Case {
        const char* what;
        std::function<void(SecurePlayerPrefsModule&)> write;
        const char* entry;
        const char* value;
    };
    // Exact text can be compared because key and IV are fixed by the settings, so equal input
    // gives equal output. The last three rows overwrite the same entry, which is why each is
    // checked right after its write.
    const Case cases[] = {
        {"new player", [](auto& s) { s.SetObject("PlayerData", PlayerSecret{}); }, kPlayerDataEntry,
         kNewPlayerValue},
        {"int", [](auto& s) { s.SetInt("Level", 42); }, kLevelEntry, kInt42Value},
        {"float", [](auto& s) { s.SetFloat("Level", 0.1f); }, kLevelEntry, kFloatTenthValue},
        {"string", [](auto& s) { s.SetString("Level", "hello"); }, kLevelEntry, kHelloValue},
    };
    for (const auto& c : cases) {
        c.write(secure);
        EXPECT_EQ(PlayerPrefs::GetString(c.entry), c.value) << c.what;
    }
    // The readable names must not show up in the store beside the derived ones.
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerData"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_EQ(secure.EntryName("ServiceFirstTime"), "2a44c78c6887d9924cd6d25230add1fa");
}

TEST_F(SecureStore, ReadsReferenceEntries) {
    PlayerPrefs::SetString(kPlayerDataEntry, kNewPlayerValue);
    PlayerSecret fallback;
    // The stored record has level 1, so getting 99 would mean that the entry was not accepted.
    fallback.level = 99;
    EXPECT_EQ(secure.GetObject("PlayerData", fallback).level, 1);

    PlayerPrefs::SetString(kLevelEntry, kInt42Value);
    EXPECT_EQ(secure.GetInt("Level", 0), 42);
    PlayerPrefs::SetString(kLevelEntry, kFloatTenthValue);
    EXPECT_EQ(secure.GetFloat("Level", 0.0f), 0.1f);
    PlayerPrefs::SetString(kLevelEntry, kEmptyValue);
    // Getting "default" here would mean that an empty value was mistaken for a damaged one.
    EXPECT_EQ(secure.GetString("Level", "default"), "");
}

// Changes the encrypted bytes and encodes them again, so the damage gets past the Base64 step and
// reaches decryption. The value must be valid Base64, as the decoded result is used unchecked.
std::string Reencoded(const char* value, const std::function<void(Crypto::Bytes&)>& change) {
    Crypto::Bytes bytes = *Crypto::Base64Decode(value);
    change(bytes);
    return Crypto::Base64Encode(bytes);
}

TEST_F(SecureStore, DamagedEntriesReadAsAbsent) {
    // Each row stops at a different check. The 60 characters decode to 45 bytes, no multiple of
    // the 16-byte block. Dropping the last block leaves whole blocks but removes the padding. In
    // CBC mode the flipped bit spoils the first two blocks and leaves the padding in the third
    // intact, so only the digest reveals it.
    const std::pair<const char*, std::string> cases[] = {
        {"not Base64", "%%not base64%%"},
        {"cut inside a block", std::string(kHelloValue).substr(0, 60)},
        {"last block dropped", Reencoded(kHelloValue, [](auto& b) { b.resize(b.size() - 16); })},
        {"bit flipped", Reencoded(kHelloValue, [](auto& b) { b[3] ^= 0x10; })},
        {"other key", kOtherKeyHelloValue},
        {"digest of another value", kWrongDigestValue},
        {"shorter than a digest", kShortValue},
        {"empty", ""},
    };
    for (const auto& [what, stored] : cases) {
        PlayerPrefs::SetString(kLevelEntry, stored);
        EXPECT_EQ(secure.GetString("Level", "default"), "default") << what;
        EXPECT_EQ(secure.GetInt("Level", 7), 7) << what;
        EXPECT_EQ(secure.GetObject("Level", PlayerSecret{}).level, 1) << what;
    }
    // An integer under the derived name isn't an encrypted string either, so it also reads as
    // absent.
    PlayerPrefs::SetInt(kLevelEntry, 5);
    EXPECT_EQ(secure.GetString("Level", "default"), "default");
}

TEST_F(SecureStore, SecretsComeFromItsSettings) {
    SecurePrefsSettings settings;
    settings.valuePassPhrase = "some other pass phrase";
    SecurePlayerPrefsModule other(json, settings);
    // The value pass phrase has no part in the entry name, so both modules look in the same place
    // and differ only in what they can decrypt.
    EXPECT_EQ(other.EntryName("Level"), kLevelEntry);
    PlayerPrefs::SetString(kLevelEntry, kOtherKeyHelloValue);
    EXPECT_EQ(other.GetString("Level", "default"), "hello");

    // Entry names depend on the key pass phrase and on the salt, so changing either one makes
    // existing entries impossible to find.
    settings.keyPassPhrase = "another key pass phrase";
    EXPECT_NE(SecurePlayerPrefsModule(json, settings).EntryName("Level"), kLevelEntry);
    // Back to the defaults, so the single flipped salt bit is the only difference left.
    settings = {};
    settings.salt[0] ^= 1;
    EXPECT_NE(SecurePlayerPrefsModule(json, settings).EntryName("Level"), kLevelEntry);
}

TEST_F(SecureStore, NumbersAreWholeDecimalText) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
    };
    // The result -1 is the default passed below and means the text was refused. The whole text
    // must be a number: "12abc" is not cut to 12, and "1.5" is no int. 99999999999 is too large
    // for an int, yet reads as the float 1e11.
    const Case cases[] = {
        {"42", 42, 42.0f}, {"-7", -7, -7.0f}, {"1.5", -1, 1.5f},          {"12abc", -1, -1.0f},
        {"", -1, -1.0f},   {" 3", -1, -1.0f}, {"99999999999", -1, 1e11f},
    };
    for (const auto& c : cases) {
        secure.SetString("n", c.text);
        EXPECT_EQ(secure.GetInt("n", -1), c.asInt) << c.text;
        EXPECT_EQ(secure.GetFloat("n", -1.0f), c.asFloat) << c.text;
    }
    // The comparison is exact, so the written text needs enough digits to restore the same float,
    // even for a tiny value and the largest one.
    for (float v : {0.1f, -3.25e-12f, 3.4028235e38f}) {
        secure.SetFloat("f", v);
        EXPECT_EQ(secure.GetFloat("f", 0.0f), v);
    }
}

} // namespace
} // namespace Kelvo
