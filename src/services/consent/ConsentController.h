#pragma once
// The consent screen shown before the game's first start. The event bus calls StartGetConsent once
// and holds the whole game back until onGetDone runs. The overlay shows a spinning indicator while
// the decision is pending, then either closes by itself (consent recorded before, or not needed in
// the player's region) or shows the panel, whose accept button records consent and lets the game
// start. It never asks again once consent is stored, and never blocks the game for longer than the
// wait for the ad SDK's answer.
#include "framework/ConsentGate.h"
#include "services/consent/IConsentService.h"

#include <memory>
#include <string>

namespace Kelvo {

class ConsentController : public ConsentGate {
public:
    static constexpr float kSpinDegreesPerSecond = 150.0f;

    Ref<GameObject> canvasConsent;
    Ref<GameObject> loadingObj;
    Ref<GameObject> panelConsent;
    Ref<Button> btnConsentURL;
    Ref<Button> btnAccept;

    void StartGetConsent(const ServicesConfig& config, std::function<void()> onGetDone) override;
    void Update() override;

    // The privacy-policy page (setting "services.privacyPolicyUrl").
    static std::string PrivacyPolicyUrl();
    // How long the overlay waits for the ad SDK before the player is asked (setting
    // "consent.waitSeconds", default 10).
    static double WaitSeconds();
    IConsentService* ConsentService() const { return m_ConsentService.get(); }
    float SpinAngle() const { return m_SpinAngle; }

private:
    void OnConsentState(bool hasConsent);
    void Accept();

    std::unique_ptr<IConsentService> m_ConsentService;
    std::function<void()> m_OnGetDone;
    bool m_IsPending = false;
    double m_WaitUntil = 0.0;
    float m_SpinAngle = 0.0f; // about the axis toward the viewer, degrees
};

} // namespace Kelvo
