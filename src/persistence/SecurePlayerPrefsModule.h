#pragma once
// The encrypting store, over the same settings store as the plain one. An entry is stored under the MD5
// of its key and a derived salt; its value is the Base64 of AES-256-CBC (PKCS#7) over the value text
// followed by the MD5 of that text. Ints and floats are stored as decimal text. An entry that is not
// Base64, does not decrypt, or whose trailing digest does not match reads as absent.
#include "persistence/IDataService.h"
#include "persistence/SecurePrefsSettings.h"
#include "platform/crypto/Crypto.h"

#include <optional>

namespace Kelvo {

class SecurePlayerPrefsModule final : public IDataService {
public:
    static constexpr int kPbkdf2Iterations = 1000;

    // The key material is derived here, once.
    explicit SecurePlayerPrefsModule(IJsonService& json, const SecurePrefsSettings& settings = {});

    void SetInt(std::string_view key, int value) override;
    void SetBool(std::string_view key, bool value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    int GetInt(std::string_view key, int defaultValue) override;
    bool GetBool(std::string_view key, bool defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void Save() override;
    void Load(std::function<void()> callback) override;
    bool HasKey(std::string_view key) override;
    IJsonService& JsonService() override { return jsonService; }

    // The settings-store entry name of `key`.
    std::string EntryName(std::string_view key) const;
    // A value as it is stored, and back; nullopt when the stored text fails any check.
    std::string EncryptValue(std::string_view value) const;
    std::optional<std::string> DecryptValue(std::string_view stored) const;

private:
    IJsonService& jsonService;
    std::string m_KeySalt;
    Platform::Crypto::Aes256Key m_Key{};
    Platform::Crypto::AesIv m_Iv{};
};

} // namespace Kelvo
