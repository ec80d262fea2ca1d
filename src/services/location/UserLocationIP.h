#pragma once
// The player's country from an IP-geolocation service. Nothing in the game asks for it yet.
#include "persistence/IJsonService.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/Fields.h"

#include <functional>
#include <string>

namespace Kelvo {

struct CountryInfoIP {
    std::string ipAddress;
    std::string countryCode;
    std::string countryName;
    std::string region;

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(CountryInfoIP, ipAddress), KELVO_FIELD(CountryInfoIP, countryCode),
            KELVO_FIELD(CountryInfoIP, countryName), KELVO_FIELD(CountryInfoIP, region));
    }
};

class IUserLocation {
public:
    virtual ~IUserLocation() = default;
    virtual void RequestInfo(std::function<void(bool)> callback) = 0;
    virtual const CountryInfoIP& GetAddressInfo() const = 0;
    virtual const std::string& GetCountryCode() const = 0;
    virtual const std::string& GetCountryName() const = 0;
    virtual bool IsHasInfo() const = 0;
};

class UserLocationIP final : public IUserLocation {
public:
    // The geolocation service's JSON address (setting "services.locationUrl").
    static std::string REQUEST_INFO_URL();

    UserLocationIP(Platform::Component& coroutiner, IJsonService& json)
        : m_Coroutiner(coroutiner), m_Jsoner(json) {}

    // One GET on the hub; the answer is read by field name.
    void RequestInfo(std::function<void(bool)> callback) override;
    const CountryInfoIP& GetAddressInfo() const override { return m_Info; }
    const std::string& GetCountryCode() const override { return m_Info.countryCode; }
    const std::string& GetCountryName() const override { return m_Info.countryName; }
    bool IsHasInfo() const override { return m_IsHasInfo; }

private:
    Platform::Routine Request(std::function<void(bool)> callback);

    Platform::Component& m_Coroutiner;
    IJsonService& m_Jsoner;
    CountryInfoIP m_Info;
    bool m_IsHasInfo = false;
};

} // namespace Kelvo
