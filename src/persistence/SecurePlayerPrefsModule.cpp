/*
 * Keeps each value encrypted under a hashed entry name. The typed setters and getters all end in
 * SetString and GetString, so encryption and decryption are applied in one place. The constructor
 * derives the salt string, key and IV that later calls share and do not change, so instances built
 * from equal settings can read each other's entries. A value that fails decryption or parsing
 * silently becomes the caller's default.
 */
#include "persistence/SecurePlayerPrefsModule.h"

#include "platform/storage/PlayerPrefs.h"

#include <algorithm>
#include <charconv>

namespace Kelvo {
namespace Crypto = Platform::Crypto;
using Platform::PlayerPrefs;

namespace {
// Length of an MD5 digest written as hexadecimal text: 16 bytes at two digits each.
constexpr std::size_t kDigestLength = 32;

// The whole text must be the number; "12abc" or "1.5" as an int do not parse.
template <class T> std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    // from_chars stops at the first character that does not fit, so for "12abc" end points at the
    // a and the comparison below rejects the text.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

template <class T> std::string ToText(T value) {
    char text[32];
    // For a float to_chars writes the shortest text that reads back as the same value, so nothing
    // is lost between SetFloat and GetFloat.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
} // namespace

SecurePlayerPrefsModule::SecurePlayerPrefsModule(IJsonService& json, const SecurePrefsSettings& settings)
    : jsonService(json) {
    // The 16 derived bytes are kept as Base64 text because EntryName appends them to the key as a
    // string.
    m_KeySalt = Crypto::Base64Encode(
        Crypto::Pbkdf2HmacSha1(settings.keyPassPhrase, settings.salt, kPbkdf2Iterations, 16));
    // One derivation: the key is its first 32 bytes, the IV the 16 after them.
    const Crypto::Bytes material = Crypto::Pbkdf2HmacSha1(settings.valuePassPhrase, settings.salt,
                                                          kPbkdf2Iterations, m_Key.size() + m_Iv.size());
    if (material.size() == m_Key.size() + m_Iv.size()) {
        std::copy_n(material.begin(), m_Key.size(), m_Key.begin());
        std::copy_n(material.begin() + static_cast<std::ptrdiff_t>(m_Key.size()), m_Iv.size(), m_Iv.begin());
    }
}

std::string SecurePlayerPrefsModule::EntryName(std::string_view key) const {
    // The order, key first and salt second, is part of the stored format; swapping them would make
    // existing entries unfindable.
    return Crypto::Md5Hex(std::string(key) + m_KeySalt);
}

std::string SecurePlayerPrefsModule::EncryptValue(std::string_view value) const {
    // The digest covers the value alone and goes last, where DecryptValue cuts it off by its fixed
    // length. The value "5" gives 33 characters, which padding brings to 48 bytes.
    const std::string plain = std::string(value) + Crypto::Md5Hex(value);
    return Crypto::Base64Encode(Crypto::Aes256CbcEncrypt(Crypto::AsBytes(plain), m_Key, m_Iv));
}

std::optional<std::string> SecurePlayerPrefsModule::DecryptValue(std::string_view stored) const {
    const auto cipher = Crypto::Base64Decode(stored);
    if (!cipher)
        return std::nullopt;
    const auto plain = Crypto::Aes256CbcDecrypt(*cipher, m_Key, m_Iv);
    // Shorter text would make the unsigned subtraction below wrap around. Exactly 32 characters is
    // valid: that is an empty value with its digest.
    if (!plain || plain->size() < kDigestLength)
        return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(plain->data()), plain->size());
    const std::string_view value = text.substr(0, text.size() - kDigestLength);
    if (Crypto::Md5Hex(value) != text.substr(value.size()))
        return std::nullopt;
    // Copied out because value only views the bytes of plain, which end with this function.
    return std::string(value);
}

void SecurePlayerPrefsModule::SetString(std::string_view key, std::string_view value) {
    PlayerPrefs::SetString(EntryName(key), EncryptValue(value));
}
void SecurePlayerPrefsModule::SetInt(std::string_view key, int value) {
    SetString(key, ToText(value));
}
void SecurePlayerPrefsModule::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}
void SecurePlayerPrefsModule::SetFloat(std::string_view key, float value) {
    SetString(key, ToText(value));
}

std::string SecurePlayerPrefsModule::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string stored = PlayerPrefs::GetString(EntryName(key));
    // Encrypted text is never empty, since even an empty value carries its digest, so an empty
    // result can be taken as absent.
    auto value = stored.empty() ? std::nullopt : DecryptValue(stored);
    return value ? std::move(*value) : std::string(defaultValue);
}

int SecurePlayerPrefsModule::GetInt(std::string_view key, int defaultValue) {
    return ParseWhole<int>(GetString(key, "")).value_or(defaultValue);
}

// -1 stands for "not stored": a bool is only ever written as 0 or 1.
bool SecurePlayerPrefsModule::GetBool(std::string_view key, bool defaultValue) {
    const int value = GetInt(key, -1);
    return value == -1 ? defaultValue : value != 0;
}

float SecurePlayerPrefsModule::GetFloat(std::string_view key, float defaultValue) {
    return ParseWhole<float>(GetString(key, "")).value_or(defaultValue);
}

void SecurePlayerPrefsModule::Save() {
    PlayerPrefs::Save();
}
void SecurePlayerPrefsModule::Load(std::function<void()>) {}
bool SecurePlayerPrefsModule::HasKey(std::string_view key) {
    // Looks at the name only: an entry whose value no longer decrypts still counts as present,
    // while GetString answers the default for it.
    return PlayerPrefs::HasKey(EntryName(key));
}

} // namespace Kelvo
