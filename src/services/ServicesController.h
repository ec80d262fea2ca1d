#pragma once
// The service hub: the one controller through which the game reaches storage, JSON, time, ads,
// analytics, A/B tests and the outside SDKs. It creates the services, brings the SDKs up in a fixed
// order, queues its start-up events until the program runs, fans analytics out to every back end,
// keeps the stored service record and captures the log for support mails.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "persistence/IDataService.h"
#include "persistence/IJsonService.h"
#include "persistence/SecurePlayerPrefsModule.h"
#include "services/MainThreadQueue.h"
#include "services/ServiceData.h"
#include "services/ServicesConfig.h"
#include "services/abtest/AnalyticABTestModule.h"
#include "services/ads/BannerAds.h"
#include "services/ads/IAdsService.h"
#include "services/analytics/AttributionModules.h"
#include "services/analytics/EventCountModule.h"
#include "services/analytics/IAnalyticEvent.h"
#include "services/analytics/RetentionModule.h"
#include "services/analytics/TrackingEvents.h"
#include "services/location/UserLocationIP.h"
#include "services/sdk/SetUpSdk.h"
#include "services/social/SocialServices.h"
#include "services/time/TimeModule.h"
#include "services/time/TimeServerModule.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

class ServicesController : public _BaseBehaviour,
                           public IController,
                           public IEventListener,
                           public IEventAwake,
                           public IEventStart,
                           public IEventUpdate,
                           public IEventPauseApp,
                           public IEventQuitApp {
public:
    static constexpr std::string_view SERVICE_DATA_KEY = "ServiceData";
    static constexpr std::string_view SERVICE_FIRST_TIME = "ServiceFirstTime";
    static constexpr std::string_view SERVER_URL_KEY = "ServerUrl";
    static constexpr std::string_view USER_IDFA = "UserIDFA";

    ServicesController();
    ~ServicesController() override;

    ServicesConfig config;
    bool isInit = false;            // the service bindings exist
    bool isInitAllServices = false; // InitServices has run
    bool isInitAwake = false;       // the creation step has run
    // Real time since start-up of the last interstitial shown; negative: none yet in this run.
    float lastFullAdsTime = -1.0f;

    // ---- accessors (each creates the bindings on first use) ----
    void Init();
    IJsonService& Json();
    ITimeService& Time();
    ITimeServer& TimeServer();
    IAdsService& Ads();
    IDataService& DataNormal();
    IDataService& DataSecure();
    IDataService& DataRemote();
    IUserLocation& Location();
    IAnalyticABTestService& ABTest();
    IScoreService& Score();
    ILeaderBoardService& LeaderBoard();
    ILoginService& Login();

    // ---- analytics ----
    void PushEvent(const TrackingEvent::AnalyticEvent& evt);
    // Adds "count" (sends of this name on this install, this one included), "Dx" and "Dy", then any
    // custom parameters registered for the name, and hands the event to every back end in order.
    void PushEvent(const std::string& eventName, float value = 1.0f, AnalyticParams param = {});
    void SetUserProperty(const std::string& name, const std::string& property);
    void PushCachedEvents();

    // Queued until the program is up (then raised in order), raised at once afterwards; the sender
    // is the hub.
    void RaiseInitEvent(std::string_view sEvent);
    void SaveData();
    void RequestTimeServer();
    void SetPushCustomEventNimbra();

    // ---- support ----
    // Writes "log.txt" in the data folder: the advertising id, the captured log and the encrypted
    // player record. Returns the file's path.
    std::filesystem::path SaveLogToFile();
    // Opens the mail composer on a support mail with the log file attached.
    void SendEmail();
    // Reports a tracking-consent event to the maker's endpoint; the answer is ignored.
    void SendATTAnalytic(const std::string& eventName);
    // "14.5" and "14.5.1" give 14005; a text without "." or with parts that are not numbers throws
    // std::invalid_argument.
    static int GetIntDeviceVerion(const std::string& version);
    // URL escaping with spaces as "%20".
    static std::string MyEscapeURL(const std::string& url);

    // ---- ads ----
    bool IsCanShowFullAds();
    bool IsCanShowFullAdsWithTime(float timeCondition);
    // The results of these entry points always reach the callbacks through the work queue.
    void ShowFullAds(std::function<void()> closeCallback, std::function<void()> canShowCallback,
                     std::function<void()> cantShowCallback);
    // Shows an interstitial when none was shown yet in this run or timeCondition real seconds have
    // passed since the last one; otherwise only closes. Answers whether one was tried.
    bool ShowFullAdsWithTime(float timeCondition, std::function<void()> closeCallback,
                             std::function<void()> canShowCallback);
    void ResetTimeShowFullAds();
    // closeCallback grants the reward; skipCallback means none was earned.
    void ShowRewardAds(std::function<void()> closeCallback, std::function<void()> skipCallback,
                       bool isResetInterCD);
    bool IsRewardLoaded();
    // The type is ignored: the game's one banner is the bottom one.
    void SetActiveBanner(AdsEnum bannerType, bool isActive);
    // Height of the banner's white backdrop in the scaler's reference units: the safe-area inset and
    // the ad network's banner, a little taller on tall screens.
    float GetBannerHeight(const CanvasScaler& canvasScaler);
    // Puts the white backdrop under the banner strip ("CanvasBanner") and sizes it.
    BannerAds* ShowWhiteBanner();
    // Replaces the ad service (the mediation adapter, once it is up).
    void SetAds(std::unique_ptr<IAdsService> ads);

    // The social and analytics SDKs this run has, given before the hub wakes; a missing one is
    // replaced by the placeholder whose start-up always fails.
    void SetSdks(std::unique_ptr<ITovelaSdk> tovela, std::unique_ptr<INimbraSdk> nimbra);

    // ---- main-thread work queue ----
    // Runs the action on the main thread in the hub's next per-frame pump. Callable from any thread.
    void PostToMainThread(std::function<void()> action);

    bool IsNewInstall() const { return m_IsNewInstall; }
    const std::string& UserIDFA() const { return m_UserIDFA; }

    // ---- framework ----
    void LocateController() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    bool IsActive() const override;
    void BehaviourAwake() override;
    void BehaviourStart() override;
    void BehaviourUpdate(float deltaTime) override;
    void BehaviourPauseApp(bool isPause) override;
    void BehaviourQuitApp() override;
    void OnDestroy() override;

private:
    void InitBindingInjection();
    void InitServices();
    void InitSDKAfterATT();
    void InitAdsAfterGDPR();
    void RequestUserIdfa();
    void OnTimeServerResult(bool success);
    Platform::Routine LoadAdsRoutine();
    void EnsureInit() {
        if (!isInit)
            Init();
    }

    // The SDKs first: the start-ups and back ends below refer to them.
    std::unique_ptr<ITovelaSdk> m_TovelaSdk;
    std::unique_ptr<INimbraSdk> m_NimbraSdk;
    std::shared_ptr<ServiceData> m_ServiceData;
    bool m_IsRewardLoaded = false; // the development environment's answer to IsRewardLoaded
    bool m_IsNewInstall = true;
    bool m_IsInitializing = true;
    std::vector<std::string> m_InitEvents;
    std::unique_ptr<EventCountModule> m_EventCount;
    std::unique_ptr<RetentionModule> m_Retention;
    IAnalyticEvent* m_NimbraAnalytic = nullptr;
    std::string m_UserIDFA;
    std::unique_ptr<ISetUpSdkService> m_SetUpTovela;
    std::unique_ptr<ISetUpSdkService> m_SetUpNimbra;
    std::unique_ptr<IJsonService> m_Json;
    std::unique_ptr<IDataService> m_DataNormal;
    std::unique_ptr<SecurePlayerPrefsModule> m_DataSecure;
    IDataService* m_DataRemote = nullptr;
    std::unique_ptr<ITimeService> m_Time;
    std::unique_ptr<ITimeServer> m_TimeServer;
    std::unique_ptr<IAdsService> m_Ads;
    std::unique_ptr<ILeaderBoardService> m_LeaderBoard;
    std::unique_ptr<IScoreService> m_Score;
    std::unique_ptr<ILoginService> m_Login;
    std::unique_ptr<IUserLocation> m_Location;
    std::unique_ptr<IAnalyticABTestService> m_ABTest;
    std::vector<std::unique_ptr<IAnalyticEvent>> m_ListAnalytics;
    DessalAnalyticModule* m_DessalAnalytic = nullptr;
    RuveloAnalyticModule* m_RuveloAnalytic = nullptr;

    MainThreadQueue m_MainThread;
    int m_LogListener = 0;
    Platform::RoutineHandle m_LoadAdsRoutine;
    Ref<BannerAds> m_WhiteBanner;
};

} // namespace Kelvo
