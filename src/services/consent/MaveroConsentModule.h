#pragma once
// Consent decided by the ad-mediation SDK's knowledge of the player's region: where the consent
// dialog does not apply, consent is recorded silently; where it applies, or where the SDK cannot
// tell, the player is asked. Without an SDK key the player is asked.
#include "services/ads/AdsTypes.h"
#include "services/consent/IConsentService.h"

namespace Kelvo {

class MaveroModule;

class MaveroConsentModule final : public IConsentService {
public:
    MaveroConsentModule() = default;
    ~MaveroConsentModule() override;
    MaveroConsentModule(const MaveroConsentModule&) = delete;
    MaveroConsentModule& operator=(const MaveroConsentModule&) = delete;

    void Init(const AdsConfig& adsConfig) { m_MaveroConfig = adsConfig; }
    void CheckConsent(std::function<void(bool)> onConsentState) override;
    bool IsHaveConsent() override;
    void SetAcceptConsent() override;

    MaveroModule* m_MaveroModule = nullptr; // never set: the check needs only the SDK key
    AdsConfig m_MaveroConfig;

private:
    std::function<void(bool)> m_OnConsentState;
    int m_Subscription = 0;
};

} // namespace Kelvo
