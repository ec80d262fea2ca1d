/*
 * Drives the consent overlay up to the moment the game may run. StartGetConsent picks a service,
 * sets the deadline and asks; the answer lands in OnConsentState, which either finishes through
 * the stored callback or opens the panel, whose button leads to Accept. Update supplies a "no"
 * itself when the deadline passes first. m_IsPending joins the two paths: whichever comes first
 * clears it, and the other then has no effect.
 */
#include "services/consent/ConsentController.h"

#include "platform/config/Settings.h"
#include "platform/device/Device.h"
#include "services/ServicesConfig.h"
#include "services/consent/MaveroConsentModule.h"

namespace Kelvo {

std::string ConsentController::PrivacyPolicyUrl() {
    return Settings::GetString("services.privacyPolicyUrl", "https://kelvo.example/privacy-policy");
}

double ConsentController::WaitSeconds() {
    return Settings::GetSeconds("consent.waitSeconds", 10.0);
}

void ConsentController::StartGetConsent(const ServicesConfig& config, std::function<void()> onGetDone) {
    m_OnGetDone = std::move(onGetDone);
    if (canvasConsent)
        canvasConsent->SetActive(true);
    if (loadingObj)
        loadingObj->SetActive(true);
    if (panelConsent)
        panelConsent->SetActive(false);
    if (Application::isEditor()) {
        m_ConsentService = std::make_unique<ConsentMock>();
    } else {
        auto module = std::make_unique<MaveroConsentModule>();
        // The configuration has to be set while the pointer still has its concrete type, as
        // IConsentService has no member for it.
        module->m_MaveroConfig = config.MaveroConfig;
        m_ConsentService = std::move(module);
    }
    // Set before CheckConsent because the answer can arrive inside that call; with the flag still
    // false, OnConsentState would drop it.
    m_IsPending = true;
    m_WaitUntil = Time::realtimeAsDouble() + WaitSeconds();
    const Ref<ConsentController> self(this);
    m_ConsentService->CheckConsent([self](bool hasConsent) {
        if (self)
            self->OnConsentState(hasConsent);
    });
}

void ConsentController::OnConsentState(bool hasConsent) {
    if (!m_IsPending)
        return; // the wait ran out and the panel is up already
    m_IsPending = false;
    if (hasConsent) {
        m_ConsentService->SetAcceptConsent();
        if (canvasConsent)
            canvasConsent->SetActive(false);
        if (m_OnGetDone)
            m_OnGetDone();
        return;
    }
    if (panelConsent)
        panelConsent->SetActive(true);
    if (loadingObj)
        loadingObj->SetActive(false);
    const Ref<ConsentController> self(this);
    if (btnConsentURL) {
        // Old handlers are cleared first, so running this setup again still leaves one handler on
        // the button.
        btnConsentURL->onClick.RemoveAllListeners();
        btnConsentURL->onClick.AddListener([] { Platform::Device::OpenUrl(PrivacyPolicyUrl()); });
    }
    if (btnAccept) {
        btnAccept->onClick.RemoveAllListeners();
        btnAccept->onClick.AddListener([self] {
            if (self)
                self->Accept();
        });
    }
}

void ConsentController::Accept() {
    m_ConsentService->SetAcceptConsent();
    if (canvasConsent)
        canvasConsent->SetActive(false);
    // The callback is taken out of the member before it runs, so a second press finds it empty and
    // cannot start the game twice.
    auto done = std::move(m_OnGetDone);
    m_OnGetDone = nullptr;
    if (done)
        done();
}

void ConsentController::Update() {
    if (m_IsPending && Time::realtimeAsDouble() >= m_WaitUntil) {
        Debug::LogWarning("No answer from the ad SDK about the consent dialog; asking the player");
        OnConsentState(false);
    }
    // Requests a frame for the time left, so the deadline check above gets its turn even if
    // nothing else asks for one.
    if (m_IsPending)
        if (auto* engine = Engine::Current())
            engine->RequestFrameIn(m_WaitUntil - Time::realtimeAsDouble());
    if (!canvasConsent || !canvasConsent->activeSelf())
        return;
    // A wide window fits the panel by its height.
    if (auto* scaler = canvasConsent->GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = Screen::width() > Screen::height() ? 1.0f : 0.5f;
    if (!loadingObj || !loadingObj->activeSelf())
        return;
    if (auto* engine = Engine::Current())
        engine->RequestFrame(); // the spinner turns
    Transform* t = loadingObj->transform();
    // Unscaled time keeps the spinner turning whatever the game's time scale. At 150 degrees per
    // second a 0.1 s frame adds 15 degrees, and fmod wraps the sum below 360.
    m_SpinAngle = std::fmod(m_SpinAngle + kSpinDegreesPerSecond * Time::unscaledDeltaTime(), 360.0f);
    t->SetEulerAngles({0.0f, 0.0f, m_SpinAngle});
    // The interface draws no rotation, so the turn shows as the lit dot going round the ring.
    const auto& dots = t->children();
    if (dots.empty())
        return;
    const int n = static_cast<int>(dots.size());
    // With 8 dots and an angle of 100, 100 / 360 * 8 = 2.2, so dot 2 is lit with alpha 1.0, dot 1
    // behind it gets 0.625 and the others 0.25. The final % n keeps the index in range should
    // rounding reach n.
    const int lit = static_cast<int>(m_SpinAngle / 360.0f * n) % n;
    for (int i = 0; i < n; ++i)
        if (auto* image = dots[i]->gameObject()->GetComponent<Image>())
            image->color.a = 0.25f + 0.75f * static_cast<float>((i - lit + n) % n == 0       ? 1.0f
                                                                : (i - lit + n) % n == n - 1 ? 0.5f
                                                                                             : 0.0f);
}

} // namespace Kelvo
