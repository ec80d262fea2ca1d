#pragma once
// The desktop ad network: the game's stand-in for an ad-mediation SDK. It serves house ads (cards
// promoting the game's own level packs and daily puzzle) drawn with the interface toolkit, after a
// load delay, with a fill rate and failure modes taken from deployment settings, so every load,
// show, retry and fallback path of the ad layer can be reached on a desktop.
//
// Contract: every call is made on the main thread; every notification is delivered later, from
// Pump() (run by the engine once per frame), never inside the call that caused it. Times are
// unscaled engine seconds, so a headless run steps through an ad in simulated time. The stand-in
// never grants a reward for a rewarded ad closed before its countdown ends.
#include <functional>
#include <string>

namespace Kelvo::Platform {

class Button;

enum class BannerPosition { TopCenter, BottomCenter };

// Consent-dialog state as the SDK reports it: 0 undetermined, 1 the dialog applies, 2 and above it
// does not apply.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

struct AdNetworkSettings {
    bool enabled = true;                   // adnetwork.enabled: false, the SDK never reports ready
    double initSeconds = 0.5;              // adnetwork.initSeconds
    double loadSeconds = 1.0;              // adnetwork.loadSeconds
    double fillRate = 1.0;                 // adnetwork.fillRate: share of loads that get an ad (0..1)
    std::string failure = "none";          // adnetwork.failure: "none", "load" (network error) or "display"
    bool reachable = true;                 // adnetwork.reachable: the device's network reachability
    double interstitialSeconds = 5;        // adnetwork.interstitialSeconds: countdown before close shows
    double rewardedSeconds = 15;           // adnetwork.rewardedSeconds: watch time that earns the reward
    std::string consentRegion = "unknown"; // adnetwork.consentRegion: "applies", "notApplies", "unknown"
    std::string countryCode;               // adnetwork.countryCode: what the SDK says the player's country is

    // Reads the settings above (unknown or malformed values are logged and keep the default).
    static AdNetworkSettings FromSettings();
};

// Error codes of failed loads and shows.
constexpr int kAdErrorNoFill = 204;
constexpr int kAdErrorNetwork = -1009;
constexpr int kAdErrorDisplay = -23;

struct AdImpression {
    std::string adUnitId;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;
};

// One subscriber's notifications; any may be left empty.
struct AdNetworkListener {
    std::function<void()> onSdkInitialized;
    std::function<void(const std::string& unit)> onBannerLoaded;
    std::function<void(const std::string& unit, int code)> onBannerLoadFailed;
    std::function<void(const std::string& unit)> onBannerClicked;
    std::function<void(const std::string& unit)> onInterstitialLoaded;
    std::function<void(const std::string& unit, int code)> onInterstitialLoadFailed;
    std::function<void(const std::string& unit, int code)> onInterstitialDisplayFailed;
    std::function<void(const std::string& unit)> onInterstitialHidden;
    std::function<void(const std::string& unit)> onRewardedLoaded;
    std::function<void(const std::string& unit, int code)> onRewardedLoadFailed;
    std::function<void(const std::string& unit, int code)> onRewardedDisplayFailed;
    std::function<void(const std::string& unit)> onRewardedHidden;
    std::function<void(const std::string& unit)> onRewardReceived;
    std::function<void(const AdImpression& impression)> onRevenuePaid;
};

class AdNetwork {
public:
    // Subscriptions; an id of 0 is never handed out.
    static int Subscribe(AdNetworkListener listener);
    static void Unsubscribe(int id);

    static void SetSdkKey(const std::string& key);
    static void SetVerboseLogging(bool on);
    static void SetHasUserConsent(bool consent);
    // Starts the SDK; onSdkInitialized follows after the init delay (never when the network is
    // switched off or there is no key).
    static void InitializeSdk();
    static bool IsInitialized();
    static ConsentDialogState GetConsentDialogState();
    static std::string CountryCode();
    static bool IsReachable();

    static void LoadInterstitial(const std::string& unit);
    static bool IsInterstitialReady(const std::string& unit);
    static void ShowInterstitial(const std::string& unit);
    static void LoadRewarded(const std::string& unit);
    static bool IsRewardedReady(const std::string& unit);
    static void ShowRewarded(const std::string& unit);

    static void CreateBanner(const std::string& unit, BannerPosition position);
    static void SetBannerBackgroundWhite(const std::string& unit);
    static void ShowBanner(const std::string& unit);
    static void HideBanner(const std::string& unit);
    // Height of the shown banner strip in screen pixels; 0 when none shows.
    static float ShownBannerHeight();

    // The full-screen ad on screen: its kind ("interstitial" or "rewarded"), empty when none.
    static std::string ShowingFormat();
    // Seconds of the shown ad's countdown still to run (0 when it ended or none shows).
    static double ShowingSecondsLeft();
    // The button that closes the full-screen ad on screen; null while none can be pressed.
    static Button* CloseButton();

    // Real seconds until the next load, start-up or delivery falls due (0: one is due now; infinity:
    // none is pending). A countdown on screen is not counted: it moves every frame.
    static double SecondsUntilDue();

    // Advances loads, countdowns and deliveries. The engine calls it once per frame.
    static void Pump();
    // Forgets everything (a new engine, a new test); settings are read again at the next start.
    static void Reset();
};

} // namespace Kelvo::Platform
