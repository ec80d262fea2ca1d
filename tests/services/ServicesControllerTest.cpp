/*
 * Checks the service hub as a whole: the order of its start-up, what it stores on the first run,
 * when its events go out and what it adds to analytics events. The scene tests load a headless
 * scene, act on the hub and judge it by log lines, recorded events and stored settings. A restart
 * within a test drops the scene but keeps the store, which separates first-run work from work done
 * on every run. The mail tests replace the program launcher to see the exact arguments it is
 * given.
 */
#include "ServicesTestSupport.h"

#include "framework/EventList.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/PlayerSecret.h"
#include "persistence/SaveLog.h"
#include "persistence/SecurePlayerPrefsModule.h"
#include "platform/storage/PlayerPrefs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

using Lines = std::vector<std::string>;

// Whether `expected` occurs in `lines` in this order (other lines may come between).
::testing::AssertionResult InOrder(const Lines& lines, const Lines& expected) {
    auto it = lines.begin();
    for (const auto& e : expected) {
        it = std::find(it, lines.end(), e);
        if (it == lines.end())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << e << "\"";
        // Steps past the match, so one logged line cannot satisfy two expected ones; a line
        // expected twice must be logged twice.
        ++it;
    }
    return ::testing::AssertionSuccess();
}

// With weights 0 and 1 the draw can only give index 1, flow_test_v2. That makes a random choice
// predictable, and it is why the tests expect the value 1.
ABTestConfig OnlyGroupTwo() {
    ABTestConfig test;
    test.KeyName = "flow_test_20210705";
    test.IsActive = true;
    test.ListEventsAB = {"flow_test_v1", "flow_test_v2"};
    test.ListRandomRatio = {0, 1}; // a zero weight is never drawn
    return test;
}

void DeviceConfig(ServicesController& hub) {
    hub.config.bundleVersion = 42;
    hub.config.nimbraSDKVersion = "9.1";
    hub.config.dessalConfig = {"dessal-android", "dessal-ios"};
    // The second entry is the one used by the device run in these tests. Being blank it counts as
    // no id, so the start-up logs null for it, while Dessal logs dessal-ios.
    hub.config.ruveloConfig = {"ruvelo-android", " "};
    hub.config.abTestConfigs = {OnlyGroupTwo()};
}

using ServicesControllerTest = ServicesTest;

TEST_F(ServicesControllerTest, CreatesItsServicesInOrderAndCountsOnlyTheFirstRunAsNewInstall) {
    // Has to come before Load, because the hub takes the address during its start-up.
    Settings::Override("services.timeServerUrl", "https://time.test/helper/get_time_utc");
    const HubScene s = Load(false, DeviceConfig);

    EXPECT_TRUE(InOrder(
        log.lines,
        {"Tovela SDK is not available; its start-up fails", "Nimbra SDK is not available; its start-up fails",
         "Nimbra Analytic SDK Version: 9.1", "Dessal app id: dessal-ios", "Ruvelo app id: null",
         "AB Test event:flow_test_v2", "Push Tovela Event Failed: flow_test_20210705",
         "Push Nimbra Event Failed: flow_test_20210705", "AB Test: flow_test_20210705", "AB Value: 1",
         "Set server url: https://time.test/helper/get_time_utc"}));
    // The capture starts before anything else, so the whole start-up is in the support log.
    Lines captured;
    for (const Logs& l : SaveLog::GetLog())
        captured.push_back(l.condition);
    EXPECT_TRUE(InOrder(captured, {"Tovela SDK is not available; its start-up fails",
                                   "Set server url: https://time.test/helper/get_time_utc"}));

    IDataService& normal = s.hub->DataNormal();
    EXPECT_TRUE(s.hub->IsNewInstall());
    // The fallback is true, so false can only come from a value the first run stored.
    EXPECT_FALSE(normal.GetBool(ServicesController::SERVICE_FIRST_TIME, true));
    EXPECT_EQ(normal.GetInt("flow_test_20210705", -1), 1);
    // The app version is saved beside the group, under the test's name with Ver in front; 42 is
    // the bundleVersion from DeviceConfig.
    EXPECT_EQ(normal.GetInt("Verflow_test_20210705", -1), 42);
    // Assigning the group pushes an event named after the test, and it is counted although neither
    // SDK could take it.
    EXPECT_EQ(normal.GetInt("EventCount.flow_test_20210705", 0), 1);

    engine.NotifyPause(true);
    EXPECT_TRUE(s.hub->DataSecure().HasKey(ServicesController::SERVICE_DATA_KEY));

    // s.hub and the normal reference belong to the destroyed scene from here on; only the store
    // lives on.
    Restart();
    const HubScene second = Load(false, DeviceConfig);
    EXPECT_FALSE(second.hub->IsNewInstall());
    // The captured log spans both runs, so a count of 1 means the second run used the stored group
    // and did not draw again.
    EXPECT_EQ(log.Count("AB Test event:flow_test_v2"), 1); // assigned once
}

TEST_F(ServicesControllerTest, StartUpEventsWaitForTheStartAndKeepTheirOrder) {
    const HubScene s = Load();
    // Lists the events of one frame without the time server updates, and checks on the way that
    // each listed event was sent by the hub.
    const auto heardIn = [&](int frame) {
        std::vector<std::string> names;
        for (const auto& h : s.recorder->heard)
            if (h.frame == frame && h.name != EventList::Service::UPDATE_TIME_SERVER) {
                names.push_back(h.name);
                EXPECT_TRUE(h.fromHub) << h.name;
            }
        return names;
    };
    // In the development environment the placeholder ads are ready at once, not queued.
    EXPECT_EQ(heardIn(0), std::vector<std::string>{std::string(EventList::Service::INIT_AD_DONE)});

    s.hub->RaiseInitEvent("Test.FIRST");
    s.hub->RaiseInitEvent("Test.SECOND");
    // Still only the ads event: the two raised just now are held back until the hub has started.
    EXPECT_EQ(heardIn(0).size(), 1u);

    // The first frame starts the hub, which releases the queue in order. TOVELA_LOADED was queued
    // during the load, so it comes ahead of the two test events.
    engine.Step(kFrame);
    EXPECT_EQ(heardIn(1), (std::vector<std::string>{std::string(EventList::Service::TOVELA_LOADED),
                                                    "Test.FIRST", "Test.SECOND"}));

    // Once the hub has started nothing is queued: the event is heard within the same frame.
    s.hub->RaiseInitEvent("Test.LATER");
    EXPECT_EQ(heardIn(1).back(), "Test.LATER");
}

TEST_F(ServicesControllerTest, FanOutAddsCountAndRetentionDaysAndCustomParametersOverrideThem) {
    const HubScene s = Load();
    Pool::Get<PlayerSecret>()->levelTracking = 4;
    for (int i = 0; i < 3; ++i)
        s.hub->PushEvent(TrackingEvent::PlayLevel{});
    const auto plays = Pushed("play_level");
    ASSERT_EQ(plays.size(), 3u);
    // The count rises with each push of the same name, so the third one carries 3. Dx and Dy are 1
    // on the first day.
    EXPECT_EQ(plays[2].dump(), R"({"level":4,"count":3,"Dx":1,"Dy":1})");

    s.hub->Init();
    Pool::Get<ServiceData>()->SetDictEventParam("bonus", [] {
        return AnalyticParams{{"count", 99}, {"Dx", 7}, {"extra", std::string("x")}};
    });
    // Registering an empty function must be accepted; this name is never pushed here.
    Pool::Get<ServiceData>()->SetDictEventParam("ignored", nullptr);
    s.hub->PushEvent("bonus", 1.0f, AnalyticParams{{"level", 2}});
    const auto bonus = Pushed("bonus");
    ASSERT_EQ(bonus.size(), 1u);
    // Custom values replace the hub's own in place, so count and Dx keep their position, Dy is
    // left alone, and the new key goes to the end.
    EXPECT_EQ(bonus[0].dump(), R"({"level":2,"count":99,"Dx":7,"Dy":1,"extra":"x"})");
    // The stored counter is 1, not 99: an override changes what is sent, not what is counted.
    EXPECT_EQ(s.hub->DataNormal().GetInt("EventCount.bonus", 0), 1);

    s.hub->SetUserProperty("Level", "4");
    EXPECT_EQ(log.Count("AnalyticMock SetUserProperty: Level; 4"), 1);
}

TEST(ServicesHelpers, DeviceVersionIsMajorTimesThousandPlusMinor) {
    // 14.5 gives 14 * 1000 + 5 = 14005. A third part is ignored, so 14.5.1 gives the same.
    const std::pair<std::string, int> good[] = {
        {"14.5", 14005}, {"14.5.1", 14005}, {"0.12", 12}, {"3.0", 3000}};
    for (const auto& [text, expected] : good)
        EXPECT_EQ(ServicesController::GetIntDeviceVerion(text), expected) << text;
    // Both numbers are required. A missing or non-numeric part throws instead of counting as 0,
    // which would look like a real version.
    for (const std::string bad : {"14", "", "a.5", "14.x", ".5"})
        EXPECT_THROW(ServicesController::GetIntDeviceVerion(bad), std::invalid_argument) << bad;
}

TEST(ServicesHelpers, EscapedUrlsCarrySpacesAsPercent20) {
    // Escaping works on UTF-8 bytes, so é becomes two escapes. The plus sign must be escaped too,
    // since form decoding reads a bare + as a space.
    EXPECT_EQ(ServicesController::MyEscapeURL("a b+c&d/é"), "a%20b%2Bc%26d%2F%C3%A9");
}

TEST_F(ServicesControllerTest, SupportMailAttachesTheLogWithTheEncryptedRecordThroughAnArgumentVector) {
    ScratchDir dir;
    Application::SetPersistentDataPath(dir.path.string());
    Settings::Override("services.supportMail", "help@pipeflow.test");
    std::vector<std::vector<std::string>> launched;
    // Returning true reports that the program was started, so no second way of sending is tried
    // and one launch is recorded.
    Device::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // Stored before the hub loads, so the same id shows up both in the start-up log and on the
    // first line of the attachment.
    PlayerPrefs::SetString(ServicesController::USER_IDFA, "idfa-123");
    const HubScene s = Load(false);
    Pool::Get<PlayerSecret>()->level = 9;

    s.hub->SendEmail();

    ASSERT_EQ(launched.size(), 1u);
    const std::string logPath = (dir.path / "log.txt").string();
    const std::string body = "Pipeflow version: " + Application::version() + "\n\nHello, \n";
    // Each argument is an element of its own, so the spaces in the subject and the line breaks in
    // the body need no shell quoting.
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Pipeflow IOS Support", "--body",
                                        body, "--attach", logPath, "help@pipeflow.test"}));

    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    ASSERT_TRUE(content.starts_with("IDFA:idfa-123\n\nLog:\n")) << content.substr(0, 40);
    const auto split = content.find("\n\nPlayerData:\n2");
    // Must stop the test here: the substr calls below would work with a meaningless offset if the
    // marker were absent.
    ASSERT_NE(split, std::string::npos);
    // The JSON begins at 20, the length of the checked heading: 13 characters for IDFA:idfa-123,
    // two line breaks, Log: and one more break.
    const JsonTree logs = JsonTree::parse(content.substr(20, split - 20));
    ASSERT_TRUE(logs.is_array());
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const JsonTree& l) {
        return l["condition"] == "advertisingId idfa-123" && l["type"] == 3 &&
               !l["dateTime"].get<std::string>().empty();
    }));

    JsonDotNetModule json;
    // The marker is 15 characters long with its 2 included, so decryption starts right after that
    // digit.
    const auto record = SecurePlayerPrefsModule(json).DecryptValue(content.substr(split + 15));
    ASSERT_TRUE(record.has_value());
    // Compares with the pooled record as it is now, so the record must not change between
    // SendEmail and this line.
    EXPECT_EQ(*record, json.ToJson(*Pool::Get<PlayerSecret>()));
    EXPECT_EQ(log.Count("message SendEmail: " + body), 1);
}

TEST_F(ServicesControllerTest, AMailComposerWithoutAttachmentsGetsAMailtoLink) {
    std::vector<std::vector<std::string>> launched;
    Device::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        // Refusing the first program makes ComposeMail go on to the second, hence two launches
        // with the link in the last.
        return argv[0] == "xdg-open"; // no xdg-email on this desktop
    });
    // The characters are picked to exercise the encoding: the semicolon becomes %3B and the line
    // break %0A, while the hyphen and tilde pass as they are.
    EXPECT_TRUE(Device::ComposeMail({"help@pipeflow.test", "A & B", "x=1; rm -rf ~\n", ""}));
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(
        launched[1],
        (std::vector<std::string>{
            "xdg-open", "mailto:help@pipeflow.test?subject=A%20%26%20B&body=x%3D1%3B%20rm%20-rf%20~%0A"}));
}

} // namespace
