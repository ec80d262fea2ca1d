/*
 * Drives the notification controller through a headless engine against a recording back end, then
 * tests the text cleaning, the systemd command lines and the desktop back end without a scene. The
 * fixture gives each test its own resource folder and installs the recorder. A test writes the
 * reminder list there if it needs one, calls Start to build the scene, and sends pause and quit
 * through the engine. The checks read the recorder's calls and pending reminders together with the
 * captured log lines.
 */
#include "framework/EventList.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/modules/NotificationBehaviour.h"
#include "persistence/PlayerSecret.h"
#include "platform/notify/Notifications.h"
#include "puzzle/Game.h"
#include "services/notification/NotificationController.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace Kelvo;
using namespace Kelvo::Testing;
using _KelvoModules::NotificationController;
using Reminder = RecordingNotificationBackend::Reminder;
using Kind = RecordingNotificationBackend::Call::Kind;

namespace {

constexpr const char* kData = R"({
    "listMgs": ["general one", "general two"],
    "listInfo": [
        {"message": "half a minute", "time": 30, "timeType": 0},
        {"message": "", "time": 2, "timeType": 1},
        {"message": "a day and a half", "time": 1.5, "timeType": 2}
    ]
})";

class NotificationTest : public FrameworkTest {
protected:
    NotificationTest() {
        // mkdtemp overwrites the XXXXXX in place, so the pattern has to be a writable string, and
        // it holds the real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "pipeflow-notify-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a scratch folder";
        m_Root = pattern;
        std::filesystem::create_directories(m_Root / "config");
        Resources::SetRoot(m_Root.string());
        auto backend = std::make_unique<RecordingNotificationBackend>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. It
        // stays usable until the destructor replaces the back end.
        recorded = backend.get();
        Notifications::Set(std::move(backend));
    }
    ~NotificationTest() override {
        // Drops the recorder first, so recorded dangles from here on. The error_code overload of
        // remove_all keeps a failed clean-up from throwing out of a destructor.
        Notifications::Set(nullptr);
        Resources::SetRoot(m_OldRoot);
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }

    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // is complete before Start loads the scene.
    void WriteData(const char* json) { std::ofstream(m_Root / "config" / "NotificationData.json") << json; }

    // The bus with the notification controller, the module holder with its notification module, and
    // the first frame (the start step).
    void Start(bool isHaveNotification) {
        // The switch is set before the scene loads, so the components find it in place when they
        // wake.
        Pool::Get<Kelvo::Game>()->isHaveNotification = isHaveNotification;
        world().LoadScene("Scene", [&] {
            GameObject* bus = GameObject::Create("EventController");
            bus->AddComponent<EventController>();
            controller = GameObject::Create("NotificationController", bus->transform())
                             ->AddComponent<NotificationController>();
            GameObject* modules = GameObject::Create("ModuleController");
            GameObject::Create("NotificationBehaviour", modules->transform())
                ->AddComponent<_KelvoModules::NotificationBehaviour>();
            modules->AddComponent<_KelvoModules::ModuleController>();
        });
        engine.Step(1.0f / 60.0f);
    }

    // Covers a whole trip: pause, two frames, resume, two frames. What the recorder holds
    // afterwards therefore also shows what coming back did.
    void GoToBackground() {
        engine.NotifyPause(true);
        engine.StepFrames(2);
        engine.NotifyPause(false);
        engine.StepFrames(2);
    }

    std::vector<std::int64_t> Delays() const {
        std::vector<std::int64_t> delays;
        for (const Reminder& r : recorded->scheduled)
            delays.push_back(r.delaySeconds);
        return delays;
    }

    // Not owned: the back end belongs to Notifications from the constructor on.
    RecordingNotificationBackend* recorded = nullptr;
    Ref<NotificationController> controller;

private:
    std::filesystem::path m_Root;
    // The initializer runs before the constructor body calls SetRoot, so this holds the root that
    // was in force before the test.
    std::string m_OldRoot = Resources::Root();
};

TEST_F(NotificationTest, AStartCancelsWhatTheLastRunScheduledAndRegistersTheChannel) {
    WriteData(kData);
    // This is calls[0] in both rounds, which is why the controller's own calls are looked up at
    // indexes 1 and 2 below.
    recorded->Schedule("notification_channel", "Pipeflow", "from the last run", 3600);
    for (const bool on : {false, true}) {
        Start(on);
        EXPECT_TRUE(recorded->scheduled.empty()) << "switch " << on;
        // An ASSERT, since the lines below index the vector and must not run when it is too short.
        ASSERT_GE(recorded->calls.size(), 3u);
        EXPECT_EQ(recorded->calls[1].kind, Kind::CancelAll);
        EXPECT_EQ(recorded->calls[2].kind, Kind::RegisterChannel);
        EXPECT_EQ(recorded->calls[2].text, "notification_channel");
        EXPECT_EQ(recorded->channelName, "Pipeflow Notification Channel");
        EXPECT_EQ(recorded->channelDescription, "Generic Notification Channel");
        EXPECT_EQ(log.Count("Notification: Init"), 1);
        // Next run.
        ResetFramework();
        world().DestroyAll();
        log.lines.clear();
        // Keeps only the first call, so the second round sees the same indexes as the first.
        recorded->calls.erase(recorded->calls.begin() + 1, recorded->calls.end());
    }
}

TEST_F(NotificationTest, WithTheSwitchOffGoingToTheBackgroundOrQuittingSchedulesNothing) {
    WriteData(kData);
    Start(false);
    // The start itself makes calls even with the switch off, so the test compares with this count
    // and not with zero.
    const std::size_t callsAtStart = recorded->calls.size();
    GoToBackground();
    engine.NotifyQuit();
    EXPECT_EQ(recorded->calls.size(), callsAtStart);
    EXPECT_TRUE(recorded->scheduled.empty());
    EXPECT_EQ(log.Count("Notification: CancelAllNotification"), 0);
}

TEST_F(NotificationTest, WithTheSwitchOnEachPauseReplacesTheRemindersWithTheConfiguredList) {
    WriteData(kData);
    Start(true);
    // Forgets the calls made by the start, so the four counted below are one CancelAll followed by
    // three Schedule calls.
    recorded->calls.clear();
    GoToBackground();
    // The delays in their time types: 30 s, 2 h, 1.5 days.
    EXPECT_THAT(Delays(), ::testing::ElementsAre(30, 7200, 129600));
    ASSERT_EQ(recorded->calls.size(), 4u);
    EXPECT_EQ(recorded->calls[0].kind, Kind::CancelAll);
    for (const Reminder& r : recorded->scheduled) {
        EXPECT_EQ(r.title, "Pipeflow");
        EXPECT_EQ(r.channelId, "notification_channel");
    }
    EXPECT_EQ(recorded->scheduled[0].message, "half a minute");
    // The configured message is empty and either general text may be picked, so both are accepted.
    EXPECT_THAT(recorded->scheduled[1].message, ::testing::AnyOf("general one", "general two"));
    EXPECT_EQ(recorded->scheduled[2].message, "a day and a half");
    EXPECT_EQ(log.Count("Notification: CancelAllNotification"), 1);
    EXPECT_EQ(log.Count("Notification: ScheduleNotification"), 3);

    // Coming back schedules nothing; the next pause and the quit start again from none.
    GoToBackground();
    // Still three delays and not six, because each pause cancels the earlier reminders before it
    // schedules again.
    EXPECT_THAT(Delays(), ::testing::ElementsAre(30, 7200, 129600));
    engine.NotifyQuit();
    EXPECT_THAT(Delays(), ::testing::ElementsAre(30, 7200, 129600));
    // One cancel for each of the two pauses and one for the quit.
    EXPECT_EQ(log.Count("Notification: CancelAllNotification"), 3);
}

TEST_F(NotificationTest, AMissingResourceMeansNoNotifications) {
    // No WriteData call comes first, so the config folder is empty and the controller has to get
    // through start, pause and quit without its list.
    Start(true);
    GoToBackground();
    engine.NotifyQuit();
    EXPECT_TRUE(recorded->scheduled.empty());
    EXPECT_EQ(log.Count("Notification: ScheduleNotification"), 0);
}

TEST_F(NotificationTest, TheTestNotificationDelayAddsOneReminderFirst) {
    WriteData(kData);
    Start(true);
    // The call hands back the delay it was given. The extra reminder appears at the next pause,
    // ahead of the configured ones, with one of the general texts.
    EXPECT_EQ(controller->SendTestNotification(10), 10);
    GoToBackground();
    EXPECT_THAT(Delays(), ::testing::ElementsAre(10, 30, 7200, 129600));
    EXPECT_THAT(recorded->scheduled[0].message, ::testing::AnyOf("general one", "general two"));

    // A delay of 0 turns the extra reminder off, and the next pause is back to the three
    // configured delays.
    EXPECT_EQ(controller->SendTestNotification(0), 0);
    GoToBackground();
    EXPECT_THAT(Delays(), ::testing::ElementsAre(30, 7200, 129600));
}

TEST_F(NotificationTest, AWinPastLevelThreeAsksForPermission) {
    WriteData(kData);
    Start(true);
    // The log is not cleared between rounds: level 3 must leave the count at 0, and level 4 must
    // bring it to 1. The level is stored before the event is raised, so the handler sees it.
    for (const int level : {3, 4}) {
        Pool::Get<PlayerSecret>()->level = level;
        EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN, EventParam());
        EXPECT_EQ(log.Count("Notification: RequestAuthorization"), level > 3 ? 1 : 0) << "level " << level;
    }
}

TEST(NotificationText, IsMadeSafeForTheServiceManagerAndTheNotificationService) {
    struct Case {
        std::string in;
        std::string out;
    };
    // A control character becomes one space, so \x01 followed by a space gives two spaces, while a
    // newline stays. Valid UTF-8 passes unchanged. A stray byte or a sequence cut off at the end
    // becomes U+FFFD, the bytes EF BF BD.
    const Case cases[] = {
        {"Plain text, with $HOME and %h", "Plain text, with $HOME and %h"},
        {"tab\there\x01 bell\x07", "tab here  bell "},
        {"two\nlines", "two\nlines"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
        {"cut \xC3", "cut \xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SanitizeNotificationText(c.in), c.out) << c.in;
    // The limit counts bytes. Each character here takes two, so two of them use 4 of the 5 bytes,
    // and the third is left out whole instead of being split.
    EXPECT_EQ(SanitizeNotificationText("\xC3\xA9\xC3\xA9\xC3\xA9", 5),
              "\xC3\xA9\xC3\xA9"); // whole characters
    // The ampersand must not be escaped after the angle brackets, or &lt; would turn into
    // &amp;lt;.
    EXPECT_EQ(EscapeNotificationMarkup("<b>Tom & Jerry</b>"), "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;");
}

TEST(NotificationCommands, TimersCarryTheTextsInTheirEnvironmentAndCancelOnlyTheGamesUnits) {
    DesktopNotificationOptions options;
    options.showProgram = "/opt/pipeflow/pipeflow";
    // The index 2 ends up in the unit name. The text holds shell syntax on purpose: it must arrive
    // as one argument with nothing expanded, and only its control character turns into a space.
    const auto argv = ReminderTimerCommand(options, 2, "Pipeflow", "Come back; rm -rf $HOME\x01", 7200);
    EXPECT_EQ(argv.front(), "systemd-run");
    EXPECT_THAT(argv,
                ::testing::IsSupersetOf({std::string("--user"), std::string("--unit=pipeflow-reminder-2"),
                                         std::string("--on-active=7200s"),
                                         std::string("--setenv=PIPEFLOW_NOTIFICATION_TITLE=Pipeflow"),
                                         std::string("--setenv=PIPEFLOW_NOTIFICATION_TEXT=Come back; rm "
                                                     "-rf $HOME ")}));
    // The command the timer runs holds no text.
    const auto dashes = std::find(argv.begin(), argv.end(), "--");
    ASSERT_NE(dashes, argv.end());
    EXPECT_EQ(std::vector<std::string>(dashes + 1, argv.end()),
              (std::vector<std::string>{"/opt/pipeflow/pipeflow", "--show-notification"}));

    for (const auto& cancel : CancelRemindersCommands(options)) {
        EXPECT_EQ(cancel.front(), "systemctl");
        for (const std::string& arg : cancel) {
            // systemctl expands patterns over unit names, so an argument with a star has to begin
            // with the reminder prefix or it could match units of other programs.
            if (arg.find('*') != std::string::npos) {
                EXPECT_TRUE(arg.starts_with("pipeflow-reminder-")) << arg;
            }
        }
    }
}

// Without a session bus the back end says so once, schedules nothing and never holds up the caller.
TEST(DesktopNotifications, WithoutASessionBusItLogsOnceAndSchedulesNothing) {
    const char* oldBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied at once, because the pointer from getenv may become invalid when the environment
    // changes. Later the old pointer is only tested for null.
    const std::string savedBus = oldBus ? oldBus : "";
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = oldRuntime ? oldRuntime : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Clearing the address is not enough, as the bus can also be found through a socket in the
    // runtime folder, so that variable is pointed at the temporary folder.
    setenv("XDG_RUNTIME_DIR", std::filesystem::temp_directory_path().c_str(), 1);
    LogCapture log;
    {
        DesktopNotificationOptions options;
        options.showProgram = "/bin/true";
        auto backend = CreateDesktopNotificationBackend(options);
        const auto began = std::chrono::steady_clock::now();
        for (int round = 0; round < 3; ++round) {
            backend->CancelAll();
            backend->Schedule("notification_channel", "Pipeflow", "hello", 60);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(100));
        // Flush may wait, so it comes after the time check, which covers only the six CancelAll
        // and Schedule calls.
        backend->Flush(10.0);
    }
    // Matches on the start of the line, so more text may follow it. Three rounds of calls must
    // still give a single line.
    int said = 0;
    for (const std::string& line : log.lines)
        said += line.starts_with("Notification: reminders are off on this machine: no session bus") ? 1 : 0;
    EXPECT_EQ(said, 1);
    // The bus variable is already unset at this point, so it needs no else branch. The runtime
    // folder was overwritten and must be removed if it was not set before.
    if (oldBus)
        setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    if (oldRuntime)
        setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
