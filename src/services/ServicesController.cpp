#include "services/ServicesController.h"

#include "framework/EventController.h"
#include "framework/EventList.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/PlayerPrefsModule.h"
#include "persistence/PlayerSecret.h"
#include "persistence/SaveLog.h"
#include "platform/config/Settings.h"
#include "platform/device/Device.h"
#include "platform/net/Http.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/ads/AdsMock.h"
#include "services/ads/MaveroModule.h"
#include "services/analytics/AnalyticEventMock.h"
#include "services/analytics/NimbraAnalyticModule.h"
#include "services/analytics/ZvAnalyticEvent.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace Kelvo {
using Platform::Application;
using Platform::Debug;

namespace {

// An empty string counts as blank too, since the search then finds nothing.
bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string SupportMail() {
    return Platform::Settings::GetString("services.supportMail", "support@kelvo.example");
}

std::string TrackingReportUrl() {
    return Platform::Settings::GetString("services.trackingReportUrl",
                                         "https://report.kelvo.example/sendAnalyticEvent.php");
}

// Accepts the text only if all of it is one number that fits an int: "14" gives 14, while "",
// "14b" and "99999999999" throw.
int ParseVersionPart(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end pointer has to be
    // compared to catch trailing text.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a version number: \"" + text + "\"");
    return value;
}

} // namespace

ServicesController::ServicesController() = default;

ServicesController::~ServicesController() {
    // The routines point into the services below; they go first.
    StopAllCoroutines();
}

// ---- bindings --------------------------------------------------------------------------------

void ServicesController::Init() {
    if (!isInit)
        InitBindingInjection();
}

void ServicesController::InitBindingInjection() {
    // Set before anything is built, so an accessor called while the modules are being made does
    // not start the whole set-up again.
    isInit = true;
    // The order below matters: each module is handed ones made above it. Storage needs JSON, the
    // event counter needs storage, and retention needs both storage and the time server.
    m_Json = std::make_unique<JsonDotNetModule>();
    m_Time = std::make_unique<TimeModule>();
    m_DataNormal = std::make_unique<PlayerPrefsModule>(*m_Json);
    // The development environment's own encrypting store is the same one here.
    m_DataSecure = std::make_unique<SecurePlayerPrefsModule>(*m_Json, SecurePrefsSettings::FromSettings());
    m_Location = std::make_unique<UserLocationIP>(*this, *m_Json);
    m_TimeServer = std::make_unique<TimeServerModule>(*this, *m_Json);
    m_EventCount = std::make_unique<EventCountModule>(*m_DataNormal);
    m_Retention = std::make_unique<RetentionModule>(*m_DataNormal, *m_TimeServer);
    // The record comes from the encrypted store, with a default one as the fallback. It is shared
    // with the pool, where ShowRewardAds looks it up.
    m_ServiceData =
        std::make_shared<ServiceData>(m_DataSecure->GetObject<ServiceData>(SERVICE_DATA_KEY, ServiceData{}));
    Pool::Set(m_ServiceData);
}

IJsonService& ServicesController::Json() {
    EnsureInit();
    return *m_Json;
}
ITimeService& ServicesController::Time() {
    EnsureInit();
    return *m_Time;
}
ITimeServer& ServicesController::TimeServer() {
    EnsureInit();
    return *m_TimeServer;
}
IDataService& ServicesController::DataNormal() {
    EnsureInit();
    return *m_DataNormal;
}
IDataService& ServicesController::DataSecure() {
    EnsureInit();
    return *m_DataSecure;
}
IUserLocation& ServicesController::Location() {
    EnsureInit();
    return *m_Location;
}

// The services made by InitServices exist from the creation step on; asked for earlier, they are made
// there and then.
IDataService& ServicesController::DataRemote() {
    EnsureInit();
    return m_DataRemote ? *m_DataRemote : *m_DataNormal;
}
// Do not keep the returned reference: InitServices, InitAdsAfterGDPR and SetAds all replace the
// object behind it.
IAdsService& ServicesController::Ads() {
    EnsureInit();
    if (!m_Ads)
        m_Ads = std::make_unique<AdsMock>(false);
    return *m_Ads;
}
IAnalyticABTestService& ServicesController::ABTest() {
    EnsureInit();
    if (!m_ABTest)
        m_ABTest = std::make_unique<AnalyticABTestModule>(*m_DataNormal);
    return *m_ABTest;
}
ILeaderBoardService& ServicesController::LeaderBoard() {
    EnsureInit();
    if (!m_LeaderBoard)
        m_LeaderBoard = std::make_unique<LeaderBoardMock>();
    return *m_LeaderBoard;
}
// Going through LeaderBoard() creates the leaderboard first if it is not there yet.
IScoreService& ServicesController::Score() {
    EnsureInit();
    if (!m_Score)
        m_Score = std::make_unique<ScoreModule>(*m_DataSecure, LeaderBoard());
    return *m_Score;
}
ILoginService& ServicesController::Login() {
    EnsureInit();
    if (!m_Login)
        m_Login = std::make_unique<LoginMock>();
    return *m_Login;
}

void ServicesController::SetSdks(std::unique_ptr<ITovelaSdk> tovela, std::unique_ptr<INimbraSdk> nimbra) {
    m_TovelaSdk = std::move(tovela);
    m_NimbraSdk = std::move(nimbra);
}

void ServicesController::SetAds(std::unique_ptr<IAdsService> ads) {
    // A null argument is ignored, so the current service stays and Ads() still has something to
    // return.
    if (ads)
        m_Ads = std::move(ads);
}

// ---- creation and start ----------------------------------------------------------------------

void ServicesController::BehaviourAwake() {
    if (isInitAwake)
        return;
    // Added before the services are made, so that messages from their start-up are captured for
    // the support log as well. OnDestroy removes it by this handle.
    m_LogListener = Debug::AddListener([](Platform::LogType type, const std::string& message) {
        SaveLog::AddLog({message, "", type, SaveLog::CurrentDateTimeText()});
    });
    // The work queue is a member, pumped from BehaviourUpdate.
    EnsureInit();
    InitServices();
    // The address and the check type are set before the first request goes out. An address kept in
    // the encrypted store takes precedence over the built-in one.
    TimeServer().SetServerURL(DataSecure().GetString(SERVER_URL_KEY, TimeServerModule::REQUEST_URL()));
    TimeServer().SetCheckType(m_ServiceData->timeCheckType);
    const Ref<ServicesController> self(this);
    TimeServer().RequestTimeAuto(60.0f, [self](bool success) {
        if (self)
            self->OnTimeServerResult(success);
    });
    isInitAwake = true;
}

void ServicesController::InitServices() {
    if (isInitAllServices)
        return;
    isInitAllServices = true;
    const bool editor = Application::isEditor();
    const Ref<ServicesController> self(this);

    m_IsNewInstall = DataNormal().GetBool(SERVICE_FIRST_TIME, true);
    if (m_IsNewInstall)
        DataNormal().SetBool(SERVICE_FIRST_TIME, false);

    if (m_TovelaSdk)
        m_SetUpTovela =
            std::make_unique<SetUpTovelaModule>(*m_TovelaSdk, [self](std::function<void()> action) {
                if (self)
                    self->PostToMainThread(std::move(action));
            });
    else
        m_SetUpTovela = std::make_unique<SetUpSdkMock>("Tovela");
    m_SetUpTovela->Init([self](bool) {
        if (self)
            self->RaiseInitEvent(EventList::Service::TOVELA_LOADED);
    });
    if (m_NimbraSdk)
        m_SetUpNimbra = std::make_unique<SetUpNimbraModule>(*m_NimbraSdk);
    else
        m_SetUpNimbra = std::make_unique<SetUpSdkMock>("Nimbra");
    m_SetUpNimbra->Init([self](bool success) {
        if (self && success)
            self->RaiseInitEvent(EventList::Service::NIMBRA_LOADED);
    });

    m_Ads = std::make_unique<AdsMock>(false);
    m_Login = std::make_unique<LoginMock>();
    m_LeaderBoard = std::make_unique<LeaderBoardMock>();
    m_Score = std::make_unique<ScoreModule>(*m_DataSecure, *m_LeaderBoard);
    m_ABTest = std::make_unique<AnalyticABTestModule>(*m_DataNormal);

    if (config.IsTestNoAnalytic || editor) {
        m_ListAnalytics.push_back(std::make_unique<AnalyticEventMock>(*m_Json));
    } else {
        m_ListAnalytics.push_back(std::make_unique<ZvAnalyticEvent>(*m_SetUpTovela, m_TovelaSdk.get()));
        m_ListAnalytics.push_back(std::make_unique<NimbraAnalyticModule>(*m_SetUpNimbra, m_NimbraSdk.get()));
        m_NimbraAnalytic = m_ListAnalytics.back().get();
        Debug::LogWarning("Nimbra Analytic SDK Version: " + config.nimbraSDKVersion);
    }
    m_DataRemote = m_DataNormal.get();
    InitSDKAfterATT();
    InitAdsAfterGDPR();

    for (const auto& analytic : m_ListAnalytics)
        analytic->Init();

    for (const ABTestConfig& test : config.abTestConfigs) {
        const std::string keyName = test.KeyName;
        ABTest().SetUpTest(test, config.bundleVersion, m_IsNewInstall, [self, keyName](const std::string& s) {
            if (!self)
                return;
            Debug::Log("AB Test event:" + s);
            self->PushEvent(keyName, 1.0f, AnalyticParams{{"version", s}});
            self->SetUserProperty("AB_Version", s);
        });
    }
}

void ServicesController::InitSDKAfterATT() {
    if (Application::isEditor()) {
        Debug::Log("Dessal android id: " + config.dessalConfig.androidID);
        Debug::Log("Dessal ios id: " + config.dessalConfig.iosID);
    }
    auto dessal =
        std::make_unique<DessalAnalyticModule>(config.dessalConfig.androidID, config.dessalConfig.iosID);
    // Taken before the move, which empties the unique_ptr. The list owns the object from then on.
    m_DessalAnalytic = dessal.get();
    m_ListAnalytics.push_back(std::move(dessal));
    auto ruvelo =
        std::make_unique<RuveloAnalyticModule>(config.ruveloConfig.androidID, config.ruveloConfig.iosID);
    m_RuveloAnalytic = ruvelo.get();
    m_ListAnalytics.push_back(std::move(ruvelo));
}

void ServicesController::InitAdsAfterGDPR() {
    const Ref<ServicesController> self(this);
    if (Application::isEditor()) {
        m_Ads = std::make_unique<AdsMock>(config.IsEditorAdsLoaded);
        EventController::RaiseEvent(EventList::Service::INIT_AD_DONE, EventParam(this));
        return;
    }
    auto mavero = std::make_unique<MaveroModule>();
    MaveroModule* module = mavero.get();
    // The adapter replaces the placeholder before it starts: until the SDK is ready it fails every
    // load and show, so nothing is counted that was not shown.
    m_Ads = std::move(mavero);
    module->Init(
        config.MaveroConfig, true, true,
        [self](bool) {
            if (!self)
                return;
            self->Ads().Load(AdsEnum::BANNER_BOTTOM, nullptr);
            self->Ads().Load(AdsEnum::INTERSTITIAL, nullptr);
            self->Ads().Load(AdsEnum::REWARD, nullptr);
            self->RaiseInitEvent(EventList::Service::INIT_AD_DONE);
        },
        [self](const std::string& name, float value, AnalyticParams params) {
            if (self)
                self->PushEvent(name, value, std::move(params));
        });
    Debug::Log("Ads:MaveroModule");
    m_Ads->SetOnClick(AdsEnum::BANNER_BOTTOM, [self] {
        if (self)
            self->PushEvent("click_banner_ads");
    });
    RequestUserIdfa();
}

void ServicesController::RequestUserIdfa() {
    const std::string stored = Platform::PlayerPrefs::GetString(USER_IDFA);
    // A stored id wins and the device is not asked. Otherwise the lookup is put off to the next
    // pump, and until then m_UserIDFA is empty.
    if (!IsBlank(stored)) {
        m_UserIDFA = stored;
        Debug::Log("advertisingId " + stored);
        return;
    }
    const Ref<ServicesController> self(this);
    PostToMainThread([self] {
        const std::string id = Platform::Device::advertisingIdentifier();
        const bool trackingEnabled = !IsBlank(id);
        const std::string error = trackingEnabled ? "" : "no advertising identifier on this device";
        Debug::Log("advertisingId " + id + " , " + (trackingEnabled ? "True" : "False") + " , " + error);
        if (self && trackingEnabled)
            self->m_UserIDFA = id;
    });
}

void ServicesController::OnTimeServerResult(bool success) {
    if (!success)
        return;
    // Retention is brought up to date before the event, so listeners that read the day counts see
    // the new ones. A failed request changes nothing and raises nothing.
    m_Retention->UpdateTimeNow();
    EventController::RaiseEvent(EventList::Service::UPDATE_TIME_SERVER);
}

void ServicesController::RequestTimeServer() {
    const Ref<ServicesController> self(this);
    TimeServer().RequestTimeNow([self](bool success) {
        if (self)
            self->OnTimeServerResult(success);
    });
}

void ServicesController::BehaviourStart() {
    // Cleared first, so an event raised by a listener during the loop goes out at once instead of
    // landing in a queue that is no longer read.
    m_IsInitializing = false;
    // The loop walks a local list, which nothing a listener does can change. The clear()
    // afterwards is needed because a moved-from vector has no guaranteed content.
    const std::vector<std::string> events = std::move(m_InitEvents);
    m_InitEvents.clear();
    for (const std::string& e : events)
        EventController::RaiseEvent(e, EventParam(this));
}

void ServicesController::RaiseInitEvent(std::string_view sEvent) {
    if (m_IsInitializing)
        m_InitEvents.emplace_back(sEvent);
    else
        EventController::RaiseEvent(sEvent, EventParam(this));
}

void ServicesController::BehaviourUpdate(float) {
    // Posted work runs from here, so callbacks handed to PostToMainThread wait as long as the hub
    // gets no updates.
    m_MainThread.Pump();
}

void ServicesController::PostToMainThread(std::function<void()> action) {
    m_MainThread.Post(std::move(action));
}

void ServicesController::BehaviourPauseApp(bool isPause) {
    // Saves on the way into the background, since mobile systems may end a paused app without a
    // quit call. Resuming saves nothing.
    if (isPause)
        SaveData();
}

void ServicesController::BehaviourQuitApp() {
    SaveData();
}

void ServicesController::OnDestroy() {
    // Zero stands for no listener. Resetting the handle below makes a second call do nothing.
    if (m_LogListener != 0)
        Debug::RemoveListener(m_LogListener);
    m_LogListener = 0;
}

void ServicesController::LocateController() {
    Controllers::Add(this);
}

bool ServicesController::IsActive() const {
    return gameObject()->activeSelf();
}

void ServicesController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::Service::TOVELA_LOADED) {
        PushCachedEvents();
    } else if (gameEvent == EventList::Service::NIMBRA_LOADED) {
        PushCachedEvents();
        const Ref<ServicesController> self(this);
        DataRemote().Load([self] {
            if (!self)
                return;
            self->RaiseInitEvent(EventList::Service::REMOTE_CONFIG_LOADED);
            self->SetPushCustomEventNimbra();
        });
    } else if (gameEvent == EventList::Service::INIT_AD_DONE) {
        Ads().Load(AdsEnum::BANNER_BOTTOM, nullptr);
        SetActiveBanner(AdsEnum::BANNER_TOP, true);
        if (!m_WhiteBanner && !Application::isEditor())
            m_WhiteBanner = ShowWhiteBanner();
        StopCoroutine(m_LoadAdsRoutine);
        m_LoadAdsRoutine = StartCoroutine(LoadAdsRoutine());
    }
}

Platform::Routine ServicesController::LoadAdsRoutine() {
    for (;;) {
        Ads().Load(AdsEnum::INTERSTITIAL, nullptr);
        Ads().Load(AdsEnum::REWARD, nullptr);
        co_await Platform::WaitForSecondsInBackground{3.0f};
    }
}

// ---- analytics -------------------------------------------------------------------------------

void ServicesController::PushEvent(const TrackingEvent::AnalyticEvent& evt) {
    PushEvent(evt.Name(), evt.GetValue(), evt.GetParams());
}

// The parameters are taken by value, so the additions stay out of the caller's copy. Before
// InitServices has filled the list, a call still raises the count but reaches no back end.
void ServicesController::PushEvent(const std::string& eventName, float value, AnalyticParams param) {
    EnsureInit();
    // Events held back earlier are offered first, so they do not fall behind the new one.
    PushCachedEvents();
    // Counts this send before it is delivered: the third "click_banner_ads" carries count 3. The
    // ad milestones rely on the raised value being readable right after PushEvent.
    param.Set("count", m_EventCount->IncreaseCount(eventName));
    param.Set("Dx", m_Retention->GetCountDate());
    param.Set("Dy", m_Retention->GetCountDay());
    if (const auto& custom = m_ServiceData->dictCustomParams) {
        if (const auto it = custom->find(eventName); it != custom->end())
            for (const auto& [key, v] : it->second())
                param.Set(key, v);
    }
    for (const auto& analytic : m_ListAnalytics)
        analytic->PushEvent(eventName, value, param);
}

void ServicesController::SetUserProperty(const std::string& name, const std::string& property) {
    for (const auto& analytic : m_ListAnalytics)
        analytic->SetUserProperty(name, property);
}

void ServicesController::PushCachedEvents() {
    for (const auto& analytic : m_ListAnalytics)
        analytic->PushCachedEvents();
}

void ServicesController::SetPushCustomEventNimbra() {
    // The switch says "enabled" while the setter takes "disabled", hence the negation. A missing
    // key reads as true and leaves the back end on; a stored false turns it off. Without a
    // configured switch or a Nimbra back end nothing happens.
    if (config.remoteCustomEventNimbra && m_NimbraAnalytic)
        m_NimbraAnalytic->SetIsDisable(!DataRemote().GetBool(config.remoteCustomEventNimbra->keyName, true));
}

void ServicesController::SaveData() {
    // The record must be put into the store before Save, or its latest changes would be left out.
    // DataSecure() also makes sure the bindings, and with them the record, exist.
    DataSecure().SetObject(SERVICE_DATA_KEY, *m_ServiceData);
    DataNormal().Save();
    DataSecure().Save();
}

// ---- support ---------------------------------------------------------------------------------

std::filesystem::path ServicesController::SaveLogToFile() {
    EnsureInit();
    // "2" marks an encrypted string value, as the support tools expect.
    const std::string playerDataEncrypt = "2" + m_DataSecure->EncryptValue(Json().ToJson(*PlayerData()));
    const std::string text = "IDFA:" + m_UserIDFA + "\n\nLog:\n" + Json().ToJson(SaveLog::GetLog()) +
                             "\n\nPlayerData:\n" + playerDataEncrypt;
    const std::filesystem::path path = std::filesystem::path(Application::persistentDataPath()) / "log.txt";
    // Written under a second name and then renamed, so log.txt is not open for writing while the
    // text goes out.
    const std::filesystem::path partial = path.string() + ".partial";
    {
        // The enclosing block closes the stream before the rename, which some systems refuse for
        // an open file.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            Debug::LogWarning("Cannot write the support log " + partial.string());
    }
    std::error_code ec;
    // The error_code form reports a failure instead of throwing. Write and rename errors are only
    // logged, and the path is returned either way.
    std::filesystem::rename(partial, path, ec);
    if (ec)
        Debug::LogWarning("Cannot write the support log " + path.string() + ": " + ec.message());
    Debug::Log("playerDataEncrypt:\n" + playerDataEncrypt);
    return path;
}

void ServicesController::SendEmail() {
    // Written first, so the mail carries the state at the moment of asking.
    const std::filesystem::path log = SaveLogToFile();
    const std::string& product = Application::productName();
    const bool android = Application::platform() == Platform::RuntimePlatform::Android;
    const std::string subject = product + (android ? " Android Support" : " IOS Support");
    const std::string body = product + " version: " + Application::version() + "\n" + "\n" + "Hello, " + "\n";
    Debug::Log("message SendEmail: " + body);
    Platform::Device::ComposeMail({SupportMail(), subject, body, log.string()});
}

void ServicesController::SendATTAnalytic(const std::string& eventName) {
    // The brackets belong to the field names: PHP form parsing gathers such keys into one array
    // called data.
    const Platform::Http::Form form{{"data[bundleId]", Application::identifier()},
                                    {"data[eventName]", eventName},
                                    {"data[deviceModel]", Platform::Device::model()},
                                    {"data[deviceVersion]", Platform::Device::operatingSystem()},
                                    {"data[appVersion]", Application::version()}};
    Platform::Http::PostForm(TrackingReportUrl(), form, [](const Platform::HttpResponse&) {});
}

// Folds the first two parts into one number that can be compared: 9.3 gives 9003 and 10.0 gives
// 10000, so the order holds while the minor part stays below 1000. A third part is neither used
// nor checked.
int ServicesController::GetIntDeviceVerion(const std::string& version) {
    const auto dot = version.find('.');
    if (dot == std::string::npos)
        throw std::invalid_argument("not a version number: \"" + version + "\"");
    const auto next = version.find('.', dot + 1);
    const int major = ParseVersionPart(version.substr(0, dot));
    // For "12.10.3" the dots are at 2 and 5, so two characters from position 3 give "10" and the
    // result is 12010. Without a second dot, npos as the length takes the rest of the text.
    const int minor =
        ParseVersionPart(version.substr(dot + 1, next == std::string::npos ? next : next - dot - 1));
    return major * 1000 + minor;
}

std::string ServicesController::MyEscapeURL(const std::string& url) {
    std::string escaped = Platform::Http::Escape(url);
    std::string out;
    // A starting size only: each replaced '+' adds two characters, and the string grows by itself
    // if needed.
    out.reserve(escaped.size());
    for (const char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

} // namespace Kelvo
