#pragma once
// The player's country from an IP-geolocation service, and the region it belongs to. Created by the
// hub; nothing in the game asks for the request yet. A failed request only reports false: it never
// stalls the game, and an answer above 64 KiB is refused.
#include "persistence/IJsonService.h"
#include "platform/engine/GameObject.h"
#include "platform/reflect/Fields.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    // The region of the country code ("gdpr", "europe", …), "" when unknown.
    virtual std::string GetRegion() const = 0;
    virtual bool IsRegionGDPR() const = 0;
};

class UserLocationIP final : public IUserLocation {
public:
    // The geolocation service's JSON address (setting "services.locationUrl").
    static std::string REQUEST_INFO_URL();
    // The maker's country service; not used.
    static constexpr const char* REQUEST_INFO_URL_2 = "https://kelvo.example/helper/get_country";
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
    // Regions in look-up order, each a JSON object of lower-case code to lower-case name (single
    // quotes for strings).
    static const char* const COUNTRY_REGION_DB;

    UserLocationIP(Platform::Component& coroutiner, IJsonService& json);

    // One GET on the hub; the answer is read by field name.
    void RequestInfo(std::function<void(bool)> callback) override;
    const CountryInfoIP& GetAddressInfo() const override { return m_Info; }
    const std::string& GetCountryCode() const override { return m_Info.countryCode; }
    const std::string& GetCountryName() const override { return m_Info.countryName; }
    bool IsHasInfo() const override { return m_IsHasInfo; }
    std::string GetRegion() const override;
    bool IsRegionGDPR() const override;

    // The region a country code belongs to (any case): the first region in table order holding it.
    std::string RegionOf(const std::string& countryCode) const;
    using RegionTable = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;
    const RegionTable& RegionDB() const { return m_RegionDB; }
    // Tests set the answer as if a request had brought it.
    void SetInfo(CountryInfoIP info) {
        m_Info = std::move(info);
        m_IsHasInfo = true;
    }

private:
    Platform::Routine Request(std::function<void(bool)> callback);

    Platform::Component& m_Coroutiner;
    IJsonService& m_Jsoner;
    CountryInfoIP m_Info;
    bool m_IsHasInfo = false;
    RegionTable m_RegionDB;
};

} // namespace Kelvo
