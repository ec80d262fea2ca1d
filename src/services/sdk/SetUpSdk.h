#pragma once
// Bringing an outside SDK up, and the placeholder used until the SDK stand-ins exist.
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
