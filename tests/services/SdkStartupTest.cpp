// Bringing the social and analytics SDKs up (states, callbacks, log lines, the start-up events), the
// desktop stand-ins, and the analytics file they write.
#include "ServicesTestSupport.h"

#include "framework/EventList.h"
#include "persistence/PlayerSecret.h"
#include "services/analytics/AnalyticsFileSink.h"
#include "services/analytics/NimbraAnalyticModule.h"
#include "services/sdk/DesktopSdks.h"
#include "services/sdk/SetUpSdk.h"

#include <fstream>

using namespace Kelvo;
using namespace Kelvo::Testing;
namespace fs = std::filesystem;

namespace {

// Returns the lines without their newlines. A file that cannot be opened gives an empty list, so
// callers check the size before they index.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A social SDK whose initialisation ends when the test says, with the outcome it says.
struct FakeTovela final : ITovelaSdk {
    bool initialized = false;
    bool succeeds = true;
    // Holds the callback between Init and Finish. Finish needs an Init before it, since calling an
    // empty std::function throws.
    std::function<void()> pending;
    int activations = 0;
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onComplete) override { pending = std::move(onComplete); }
    // The state changes before the callback runs, so code that asks IsInitialized from inside it
    // sees the outcome. The callback is moved out first, which lets it call Init again without
    // overwriting the function being run.
    void Finish() {
        initialized = succeeds;
        auto done = std::move(pending);
        done();
    }
    void ActivateApp() override { ++activations; }
    std::string VersionText() const override { return "fake 2.0"; }
    std::vector<std::string> appEvents;
    void LogAppEvent(const std::string& name, float, const AnalyticParams&) override {
        appEvents.push_back(name);
    }
};

// An analytics SDK whose dependency check answers when the test says.
struct FakeNimbra final : INimbraSdk {
    std::function<void(const std::string&)> pending;
    void CheckAndFixDependencies(std::function<void(const std::string&)> onMainThread) override {
        pending = std::move(onMainThread);
    }
    // Any status other than kDependenciesAvailable counts as a failure for the module. As in the
    // social fake, the callback is moved out before it is called.
    void Answer(const std::string& status) {
        auto answer = std::move(pending);
        answer(status);
    }
    void LogEvent(const std::string&, const std::vector<SdkParameter>&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
};

TEST(SetUpSdkTest, TovelaReportsEveryOutcomeThroughTheWorkQueueAndRefusesASecondStart) {
    LogCapture log;
    MainThreadQueue queue;
    // Stands in for the main thread: the module's outcome sits in the queue until the test pumps
    // it.
    const auto post = [&](std::function<void()> a) { queue.Post(std::move(a)); };
    std::vector<bool> results;
    const auto record = [&](bool ok) { results.push_back(ok); };

    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "succeeds" : "fails");
        results.clear();
        FakeTovela sdk;
        sdk.succeeds = succeeds;
        SetUpTovelaModule tovela(sdk, post);
        tovela.Init(record);
        EXPECT_EQ(tovela.GetState(), SdkState::Initializing);
        // Refused with a log line, and its callback is dropped: the single result checked after
        // the pump belongs to the first call.
        tovela.Init(record);
        EXPECT_EQ(log.Count("Call Init Tovela while initializing"), 1);
        sdk.Finish();
        EXPECT_TRUE(results.empty()); // the outcome waits for the main thread
        queue.Pump();
        EXPECT_EQ(results, std::vector<bool>{succeeds});
        // A failed start goes back to NotInit and not to a failed state, unlike the Nimbra module
        // below.
        EXPECT_EQ(tovela.GetState(), succeeds ? SdkState::Initialized : SdkState::NotInit);
        EXPECT_EQ(tovela.IsReady(), succeeds);
        EXPECT_EQ(sdk.activations, succeeds ? 1 : 0);
        // Cleared so that the count of 1 holds again in the second round.
        log.lines.clear();
    }
    EXPECT_EQ(results, std::vector<bool>{false});

    // Already initialised by someone else: done at once, still through the queue.
    results.clear();
    FakeTovela ready;
    ready.initialized = true;
    SetUpTovelaModule tovela(ready, post);
    tovela.Init(record);
    EXPECT_EQ(log.Count("Tovela init done"), 1);
    EXPECT_TRUE(results.empty());
    queue.Pump();
    EXPECT_EQ(results, std::vector<bool>{true});
    // A start after success is only logged. The pump that follows shows that no second result was
    // queued.
    tovela.Init(record);
    EXPECT_EQ(log.Count("Call Init Tovela but initialized"), 1);
    queue.Pump();
    EXPECT_EQ(results.size(), 1u);
}

// Unlike the Tovela module, this one takes no post function, so results arrive during Answer or
// during Init itself.
TEST(SetUpSdkTest, NimbraFollowsItsDependencyCheckAndAnswersRepeatedStarts) {
    LogCapture log;
    std::vector<bool> results;
    const auto record = [&](bool ok) { results.push_back(ok); };

    FakeNimbra failing;
    SetUpNimbraModule nimbra(failing);
    nimbra.Init(record);
    // Refused while the check is running, and its callback is never told: the two results at the
    // end come from the answer and from the third start.
    nimbra.Init(record);
    EXPECT_EQ(log.Count("Call Init Nimbra while initializing"), 1);
    EXPECT_TRUE(results.empty());
    failing.Answer("UnavailableMissing");
    EXPECT_EQ(log.Count("Could not resolve all Nimbra dependencies: UnavailableMissing"), 1);
    EXPECT_EQ(nimbra.GetState(), SdkState::FailInit);
    // Once the outcome is known, a new start is answered at once with that same outcome, here
    // false and in the second half true.
    nimbra.Init(record);
    EXPECT_EQ(log.Count("Call Init Nimbra but already fail initialized"), 1);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_FALSE(nimbra.IsReady());

    results.clear();
    FakeNimbra available;
    SetUpNimbraModule ok(available);
    ok.Init(record);
    available.Answer(INimbraSdk::kDependenciesAvailable);
    ok.Init(record);
    EXPECT_EQ(log.Count("Call Init Nimbra but initialized"), 1);
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_TRUE(ok.IsReady());
}

class SdkStartupTest : public ServicesTest {
protected:
    // Default analytics options put the file under the persistent data path, so pointing that path
    // at the scratch folder keeps each test's file apart. The member dir is already built when
    // this body runs.
    SdkStartupTest() { Application::SetPersistentDataPath(dir.path.string()); }
    ~SdkStartupTest() override { Application::SetPersistentDataPath(""); }

    // A device run with the desktop stand-ins (or the given SDKs).
    HubScene LoadWithSdks(std::unique_ptr<ITovelaSdk> tovela, std::unique_ptr<INimbraSdk> nimbra,
                          const Configure& more = {}) {
        // Configure is a std::function and needs a copyable callable, which a lambda holding a
        // unique_ptr is not. The raw pointers cross that gap, and the hub takes ownership back
        // when the callback runs during Load, which must happen exactly once.
        auto* t = tovela.release();
        auto* n = nimbra.release();
        return Load(false, [&](ServicesController& hub) {
            hub.SetSdks(std::unique_ptr<ITovelaSdk>(t), std::unique_ptr<INimbraSdk>(n));
            // Clears the test configurations before the caller's own function runs, so that
            // function has the last word on the settings.
            hub.config.abTestConfigs = {};
            if (more)
                more(hub);
        });
    }
    fs::path File() const { return dir.path / "analytics.jsonl"; }

    ScratchDir dir;
};

TEST_F(SdkStartupTest, TheStandInsComeUpAndTheirStartUpEventsComeWithTheStartInOrder) {
    auto tovela = std::make_unique<DesktopTovelaSdk>();
    // Kept because the hub owns the SDK after the move. The pointer is good for as long as the hub
    // keeps it.
    DesktopTovelaSdk* social = tovela.get();
    const HubScene s =
        LoadWithSdks(std::move(tovela), std::make_unique<DesktopNimbraSdk>(AnalyticsFileOptions{}));
    // Sent before the first frame, when the social SDK's outcome has not been delivered yet, so
    // this event has to be kept for it.
    s.hub->PushEvent("early");
    engine.Step(kFrame);
    // The analytics SDK answered during creation, so its event waited in the start-up queue for the
    // start; the social SDK's outcome came through the first frame's work.
    std::vector<std::string> loaded;
    for (const auto& h : s.recorder->heard)
        if (h.name == EventList::Service::NIMBRA_LOADED || h.name == EventList::Service::TOVELA_LOADED) {
            EXPECT_TRUE(h.fromHub);
            loaded.push_back(h.name);
        }
    EXPECT_EQ(loaded, (std::vector<std::string>{"Service.NIMBRA_LOADED", "Service.TOVELA_LOADED"}));
    EXPECT_EQ(log.Count("Tovela init done"), 1);
    EXPECT_EQ(log.Count("Tovela SDK version: Tovela desktop 1.0"), 1);
    EXPECT_EQ(social->Activations(), 1);
    s.hub->PushEvent("later");
    // Both events arrived: the early one after the SDK loaded, the later one directly.
    EXPECT_EQ(social->EventCount(), 2);
    const auto lines = ReadLines(File());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(JsonTree::parse(lines[0])["name"], "early");
    EXPECT_EQ(JsonTree::parse(lines[1])["name"], "later");
}

TEST_F(SdkStartupTest, EventsSentBeforeTheSocialSdkIsUpReachItInOrderWhenItLoads) {
    auto tovela = std::make_unique<FakeTovela>();
    FakeTovela* social = tovela.get();
    const HubScene s =
        LoadWithSdks(std::move(tovela), std::make_unique<DesktopNimbraSdk>(AnalyticsFileOptions{}));
    // Set before the push, because the level event takes its data from the player's record and not
    // from arguments.
    Pool::Get<PlayerSecret>()->levelTracking = 3;
    s.hub->PushEvent(TrackingEvent::PlayLevel{});
    s.hub->PushEvent("second");
    EXPECT_EQ(log.Count("Push Tovela Event Failed: play_level"), 1);
    // Finish only queues the outcome. The engine step after it delivers the outcome, raises the
    // loaded event and sends the two kept events in their original order.
    social->Finish();
    engine.Step(kFrame);
    EXPECT_EQ(s.recorder->Count(EventList::Service::TOVELA_LOADED), 1);
    EXPECT_EQ(log.Count("Push Tovela CachedEvents: 2"), 1);
    EXPECT_EQ(social->appEvents, (std::vector<std::string>{"play_level", "second"}));
}

TEST_F(SdkStartupTest, AFailedAnalyticsSdkNeverLoadsAndKeepsItsEventsWhileTheSocialOneLoadsAnyway) {
    auto tovela = std::make_unique<FakeTovela>();
    FakeTovela* social = tovela.get();
    // The social SDK is made to fail as well, and its loaded event is still expected below. Only
    // the analytics SDK's failure holds its event back.
    social->succeeds = false;
    auto nimbra = std::make_unique<FakeNimbra>();
    FakeNimbra* analytics = nimbra.get();
    const HubScene s = LoadWithSdks(std::move(tovela), std::move(nimbra));
    // Both fakes can answer now because Load has already started them. Without a pending callback
    // these calls would throw.
    analytics->Answer("UnavailableOther");
    social->Finish();
    s.hub->PushEvent("kept");
    engine.StepFrames(3, kFrame);
    EXPECT_EQ(s.recorder->Count(EventList::Service::TOVELA_LOADED), 1);
    EXPECT_EQ(s.recorder->Count(EventList::Service::NIMBRA_LOADED), 0);
    EXPECT_EQ(log.Count("Tovela init fail"), 1);
    EXPECT_EQ(log.Count("Push Nimbra Event Failed: kept"), 1);
}

TEST_F(SdkStartupTest, TheRemoteSwitchSilencesTheAnalyticsSdkOnlyWhenConfigured) {
    const HubScene s =
        LoadWithSdks(std::make_unique<DesktopTovelaSdk>(),
                     std::make_unique<DesktopNimbraSdk>(AnalyticsFileOptions{}), [](ServicesController& hub) {
                         // The first field is the key that the SetBool calls below write to.
                         hub.config.remoteCustomEventNimbra = RemoteConfigData{"PushNimbra", "", "", ""};
                     });
    engine.Step(kFrame);
    s.hub->PushEvent("before");
    s.hub->DataRemote().SetBool("PushNimbra", false);
    s.hub->SetPushCustomEventNimbra();
    // Events sent while the switch is off are dropped, not held: this one does not show up after
    // the switch is turned on again.
    s.hub->PushEvent("silenced");
    s.hub->DataRemote().SetBool("PushNimbra", true);
    s.hub->SetPushCustomEventNimbra();
    s.hub->PushEvent("after");
    std::vector<std::string> names;
    for (const auto& line : ReadLines(File()))
        names.push_back(JsonTree::parse(line)["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"before", "after"}));
}

// The file's line format, the install's user id, and the switch that turns the file off.
TEST_F(SdkStartupTest, EachEventAndPropertyIsOneTimedLineWithTheInstallsUserId) {
    // A fixed clock makes the time text exact, down to the 123 milliseconds. The ServicesTest
    // destructor puts the real clock back.
    Device::SetClock(
        [] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1627378865123)); });
    DesktopNimbraSdk sdk{AnalyticsFileOptions{}};
    // One value of each kind: a double keeps its decimal point (12.0), a string gets quotes, and
    // an integer is written plain (12).
    sdk.LogEvent("win",
                 {{"value", 12.0}, {"currency", std::string("USD")}, {"level", 12LL}, {"fail_ratio", 0.25}});
    // A property uses the same line shape as an event, with its text stored under the key value in
    // params.
    sdk.SetUserProperty("Level", "12");
    const auto lines = ReadLines(File()); // flushed with each line, while the SDK is still open
    ASSERT_EQ(lines.size(), 2u);
    const std::string id = sdk.UserId();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(lines[0],
              R"({"time":"2021-07-27T09:41:05.123Z","type":"event","name":"win","params":{"value":12.0,)"
              R"("currency":"USD","level":12,"fail_ratio":0.25},"user_id":")" +
                  id + "\"}");
    EXPECT_EQ(lines[1], R"({"time":"2021-07-27T09:41:05.123Z","type":"user_property","name":"Level",)"
                        R"("params":{"value":"12"},"user_id":")" +
                            id + "\"}");
    // A second SDK object on the same data path must read the stored id instead of making a new
    // one.
    EXPECT_EQ(DesktopNimbraSdk{AnalyticsFileOptions{}}.UserId(), id); // kept for the install

    AnalyticsFileOptions off;
    off.enabled = false;
    off.path = dir.path / "off.jsonl";
    DesktopNimbraSdk silent{off};
    std::string status;
    // With the file switched off the check still reports success, so the analytics module can come
    // up, and later events leave no file behind.
    silent.CheckAndFixDependencies([&](const std::string& s) { status = s; });
    EXPECT_EQ(status, INimbraSdk::kDependenciesAvailable);
    silent.LogEvent("x", {});
    EXPECT_FALSE(fs::exists(off.path));
}

TEST_F(SdkStartupTest, TheFileRotatesBeforeItPassesItsCapAndKeepsOnlyTheNewestFiles) {
    AnalyticsFileOptions options;
    options.path = dir.path / "a.jsonl";
    options.maxBytes = 1000;
    // Counts the rotated files only, so the folder ends up with the current file plus two older
    // ones.
    options.keepFiles = 2;
    AnalyticsFileSink sink(options);
    // With the padding a two-digit record takes 107 characters and a newline. Nine of them make
    // 972 bytes, and a tenth would make 1080, so the sink has to rotate many times over 100
    // records.
    const std::string pad(90, 'x');
    for (int i = 0; i < 100; ++i)
        sink.Append("{\"n\":" + std::to_string(i) + ",\"pad\":\"" + pad + "\"}");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir.path))
        files.push_back(e.path().filename());
    // A directory iterator gives no fixed order, so the names are sorted before the comparison.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<fs::path>{"a.jsonl", "a.jsonl.1", "a.jsonl.2"}));
    // Starts one past the last record. Taking off a file's line count gives the number of its
    // first record: if a.jsonl holds only record 99, expected becomes 99, and nine lines in
    // a.jsonl.1 then bring it to 90. A lost or repeated record breaks the match.
    int expected = 100;
    for (const char* name : {"a.jsonl", "a.jsonl.1", "a.jsonl.2"}) {
        EXPECT_LE(fs::file_size(dir.path / name), options.maxBytes) << name;
        const auto lines = ReadLines(dir.path / name);
        // Newest file first; inside a file the lines run in order and each is whole.
        expected -= static_cast<int>(lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k)
            EXPECT_EQ(JsonTree::parse(lines[k])["n"], expected + static_cast<int>(k)) << name;
    }
}

TEST_F(SdkStartupTest, AReadOnlyFolderFailsTheDependencyCheck) {
    const fs::path folder = dir.path / "locked";
    fs::create_directories(folder);
    // Read and execute without write: the folder can be listed and entered, but no file can be
    // made in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    AnalyticsFileOptions options;
    options.path = folder / "analytics.jsonl";
    DesktopNimbraSdk sdk{options};
    std::string status;
    sdk.CheckAndFixDependencies([&](const std::string& s) { status = s; });
    EXPECT_EQ(status, "UnavailablePermission (the analytics folder " + folder.string() + " is read-only)");
    // Gives write access back before the scratch folder is removed.
    fs::permissions(folder, fs::perms::owner_all);
}

} // namespace
