#pragma once
// Bringing the outside SDKs up: the social SDK (Tovela) and the analytics SDK (Nimbra), with their
// states and log lines, and the placeholder used where a run has no SDK.
//
// Promises: Init reports its result through the callback at most once per call and refuses a second
// start while one is running (no callback then); the Tovela callback always reaches the main thread
// through the work queue. Called by the service hub at creation; never raises events itself.
#include "services/sdk/SdkInterfaces.h"

#include <functional>
#include <string>

namespace Kelvo {

enum class SdkState { NotInit = 0, Initializing = 1, Initialized = 2, FailInit = 3 };

class ISetUpSdkService {
public:
    virtual ~ISetUpSdkService() = default;
    virtual void Init(std::function<void(bool)> callback) = 0;
    virtual SdkState GetState() const = 0;
    virtual bool IsReady() const = 0;
};

// Posts an action to the main thread's work queue (the hub's).
using PostToMainThread = std::function<void(std::function<void()>)>;

class SetUpTovelaModule final : public ISetUpSdkService {
public:
    SetUpTovelaModule(ITovelaSdk& sdk, PostToMainThread post) : m_Sdk(sdk), m_Post(std::move(post)) {}

    void Init(std::function<void(bool)> callback) override;
    SdkState GetState() const override { return m_State; }
    bool IsReady() const override { return m_Sdk.IsInitialized(); }

private:
    void OnInitComplete(const std::function<void(bool)>& callback);

    ITovelaSdk& m_Sdk;
    PostToMainThread m_Post;
    SdkState m_State = SdkState::NotInit;
};

class SetUpNimbraModule final : public ISetUpSdkService {
public:
    explicit SetUpNimbraModule(INimbraSdk& sdk) : m_Sdk(sdk) {}

    void Init(std::function<void(bool)> callback) override;
    SdkState GetState() const override { return m_State; }
    bool IsReady() const override { return m_State == SdkState::Initialized; }

private:
    INimbraSdk& m_Sdk;
    SdkState m_State = SdkState::NotInit;
    std::function<void(bool)> m_CallBack;
};

// An SDK that is not there: every start-up fails at once and it is never ready.
class SetUpSdkMock final : public ISetUpSdkService {
public:
    explicit SetUpSdkMock(std::string sdkName) : m_SdkName(std::move(sdkName)) {}

    void Init(std::function<void(bool)> callback) override;
    SdkState GetState() const override { return SdkState::FailInit; }
    bool IsReady() const override { return false; }

private:
    std::string m_SdkName;
};

} // namespace Kelvo
