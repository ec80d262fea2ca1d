/*
 * Two consent checks over one stored flag. ConsentMock answers from the flag alone, inside the
 * call. MaveroConsentModule does the same when the flag exists; otherwise it needs an SDK key,
 * subscribes to the ad network, starts it and answers from the dialog state once initialisation is
 * reported.
 */
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/consent/IConsentService.h"
#include "services/consent/MaveroConsentModule.h"

namespace Kelvo {
using Platform::AdNetwork;
using Platform::PlayerPrefs;

namespace {

void StoreConsent() {
    PlayerPrefs::SetInt(IS_ACCEPT_CONSENT, 1);
    PlayerPrefs::Save();
}

void Trim(std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

void ConsentMock::CheckConsent(std::function<void(bool)> onConsentState) {
    if (onConsentState)
        onConsentState(IsHaveConsent());
}

bool ConsentMock::IsHaveConsent() {
    return PlayerPrefs::HasKey(IS_ACCEPT_CONSENT);
}

void ConsentMock::SetAcceptConsent() {
    StoreConsent();
}

MaveroConsentModule::~MaveroConsentModule() {
    // The listener captures this, so it must not outlive the module; 0 means there is no
    // subscription to end.
    if (m_Subscription)
        AdNetwork::Unsubscribe(m_Subscription);
}

bool MaveroConsentModule::IsHaveConsent() {
    return PlayerPrefs::HasKey(IS_ACCEPT_CONSENT);
}

void MaveroConsentModule::SetAcceptConsent() {
    StoreConsent();
}

void MaveroConsentModule::CheckConsent(std::function<void(bool)> onConsentState) {
    if (IsHaveConsent()) {
        if (onConsentState)
            onConsentState(true);
        return;
    }
    const bool android = Platform::Application::platform() == Platform::RuntimePlatform::Android;
    AdsPlatformConfig& platform = android ? m_MaveroConfig.android : m_MaveroConfig.ios;
    // Trims the module's own configuration through the reference, so a key made only of whitespace
    // becomes empty and takes the error path below.
    Trim(platform.appID);
    m_OnConsentState = std::move(onConsentState);
    if (platform.appID.empty()) {
        Platform::Debug::LogError("Mavero ID null, cannot init SDK for Consent");
        if (m_OnConsentState)
            m_OnConsentState(false);
        return;
    }
    AdNetwork::SetSdkKey(platform.appID);
    Platform::AdNetworkListener listener;
    listener.onSdkInitialized = [this] {
        // Ends the subscription on the first report, so the caller gets one answer; the zero keeps
        // the destructor from unsubscribing again.
        AdNetwork::Unsubscribe(m_Subscription);
        m_Subscription = 0;
        // States ordered at or after DoesNotApply need no dialog and are recorded as consent;
        // lower ones send the player to the panel.
        const bool doesNotApply = static_cast<int>(AdNetwork::GetConsentDialogState()) >=
                                  static_cast<int>(Platform::ConsentDialogState::DoesNotApply);
        if (doesNotApply)
            SetAcceptConsent();
        if (m_OnConsentState)
            m_OnConsentState(doesNotApply);
    };
    // The id is stored before InitializeSdk runs, because the handler needs it even if
    // initialisation completes inside that call.
    m_Subscription = AdNetwork::Subscribe(std::move(listener));
    AdNetwork::InitializeSdk();
}

} // namespace Kelvo
