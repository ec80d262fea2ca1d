/*
 * Starts the social and analytics SDKs and tells callers whether they came up. Both modules move
 * m_State to Initializing before asking their SDK, which refuses a second start, and settle it
 * before the callback runs. A failed Tovela start can be tried again, while a failed Nimbra check
 * is remembered and answered with false from then on.
 */
#include "services/sdk/SetUpSdk.h"

#include "platform/engine/Log.h"

namespace Kelvo {
using Platform::Debug;

void SetUpTovelaModule::Init(std::function<void(bool)> callback) {
    if (m_State == SdkState::Initializing) {
        Debug::LogError("Call Init Tovela while initializing");
        return;
    }
    if (m_State == SdkState::Initialized) {
        Debug::LogError("Call Init Tovela but initialized");
        return;
    }
    // The SDK can already be up while m_State is still NotInit. The result is posted here too, so
    // the caller's callback goes through the queue on this path as well.
    if (m_Sdk.IsInitialized()) {
        m_State = SdkState::Initialized;
        m_Sdk.ActivateApp();
        Debug::Log("Tovela init done");
        m_Post([callback] {
            if (callback)
                callback(true);
        });
        return;
    }
    m_State = SdkState::Initializing;
    // The SDK may finish on another thread: the outcome is handled on the main thread.
    m_Sdk.Init([this, callback] { m_Post([this, callback] { OnInitComplete(callback); }); });
}

// Completion says only that the attempt is over, so the outcome is read back from the SDK.
void SetUpTovelaModule::OnInitComplete(const std::function<void(bool)>& callback) {
    const bool initialized = m_Sdk.IsInitialized();
    if (initialized) {
        m_State = SdkState::Initialized;
        m_Sdk.ActivateApp();
        Debug::Log("Tovela init done");
    } else {
        m_State = SdkState::NotInit;
        Debug::LogError("Tovela init fail");
    }
    Debug::Log("Tovela SDK version: " + m_Sdk.VersionText());
    if (callback)
        callback(initialized);
}

void SetUpNimbraModule::Init(std::function<void(bool)> callback) {
    m_CallBack = std::move(callback);
    const auto report = [this](bool result) {
        if (m_CallBack)
            m_CallBack(result);
    };
    switch (m_State) {
    case SdkState::Initializing:
        Debug::LogError("Call Init Nimbra while initializing");
        return;
    case SdkState::FailInit:
        Debug::LogError("Call Init Nimbra but already fail initialized");
        report(false);
        return;
    case SdkState::Initialized:
        Debug::LogError("Call Init Nimbra but initialized");
        report(true);
        return;
    case SdkState::NotInit:
        break;
    }
    // Set before the call because the SDK may answer inside it; set afterwards, it would overwrite
    // the final state.
    m_State = SdkState::Initializing;
    m_Sdk.CheckAndFixDependencies([this, report](const std::string& status) {
        if (status == INimbraSdk::kDependenciesAvailable) {
            m_State = SdkState::Initialized;
            report(true);
            return;
        }
        m_State = SdkState::FailInit;
        Debug::LogError("Could not resolve all Nimbra dependencies: " + status);
        report(false);
    });
}

void SetUpSdkMock::Init(std::function<void(bool)> callback) {
    Platform::Debug::Log(m_SdkName + " SDK is not available; its start-up fails");
    if (callback)
        callback(false);
}

} // namespace Kelvo
