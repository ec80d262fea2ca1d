#pragma once
// Whether the player has accepted data processing. Consent is stored once, in the settings store
// as "IS_ACCEPT_CONSENT", and saved at once; its presence alone means it was given. Used by the
// consent screen before the game starts; the answer of CheckConsent always arrives on the main
// thread, possibly inside the call.
#include <functional>
#include <string_view>

namespace Kelvo {

inline constexpr std::string_view IS_ACCEPT_CONSENT = "IS_ACCEPT_CONSENT";

class IConsentService {
public:
    virtual ~IConsentService() = default;
    // true: consent is recorded (or needs no dialog); false: the player must be asked.
    virtual void CheckConsent(std::function<void(bool)> onConsentState) = 0;
    virtual bool IsHaveConsent() = 0;
    virtual void SetAcceptConsent() = 0;
};

// The development environment's check: asks until accept was pressed once.
class ConsentMock final : public IConsentService {
public:
    void CheckConsent(std::function<void(bool)> onConsentState) override;
    bool IsHaveConsent() override;
    void SetAcceptConsent() override;
};

} // namespace Kelvo
