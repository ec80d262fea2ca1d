/*
 * Declares the data service that keeps entries unencrypted; as its calls end in a static store,
 * instances share their entries and differ only in the JSON service they carry.
 */
#pragma once
// The plain store: the settings store's own typed entries, in the clear.
#include "persistence/IDataService.h"

namespace Kelvo {

class PlayerPrefsModule final : public IDataService {
public:
    explicit PlayerPrefsModule(IJsonService& json) : jsonService(json) {}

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

private:
    // Held by reference and not owned, so the service must outlive this object; JsonService()
    // hands out this same instance.
    IJsonService& jsonService;
};

} // namespace Kelvo
