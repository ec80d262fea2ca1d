/*
 * Starts a board scene and checks what start-up settles: which reminders stay scheduled and how
 * much a device logs. Files, options and stored preferences are put in place before Start, so that
 * start-up finds them. A recording backend takes the notifications, so nothing reaches the
 * desktop.
 */
#include "framework/ModuleController.h"
#include "platform/notify/Notifications.h"
#include "puzzle/BoardTestScene.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace Kelvo;
using namespace Kelvo::Testing;
using _KelvoModules::ModuleController;

namespace {

class GameSceneModules : public BoardScene {
protected:
    GameSceneModules() {
        auto backend = std::make_unique<RecordingNotificationBackend>();
        // Taken before the move: Notifications owns the backend afterwards, and this pointer is
        // good only while that backend stays installed.
        recorded = backend.get();
        Notifications::Set(std::move(backend));
    }
    ~GameSceneModules() override { Notifications::Set(nullptr); }

    RecordingNotificationBackend* recorded = nullptr;
};

TEST_F(GameSceneModules, TheLaunchSwitchTurnsTheShippedRemindersOnAndQuittingLeavesThem) {
    std::filesystem::create_directories(std::filesystem::path(Resources::Root()) / "config");
    std::filesystem::copy_file(std::filesystem::path(PIPEFLOW_SOURCE_DIR) /
                                   "assets/config/NotificationData.json",
                               std::filesystem::path(Resources::Root()) / "config/NotificationData.json");
    // Stands for a reminder left by an earlier run; the empty list after Start shows that start-up
    // clears it.
    recorded->Schedule("notification_channel", "Pipeflow", "from the last run", 60);
    Options options;
    options.set = {{"isHaveNotification", "true"}};
    Start(RowBoard("Row", 3), options);
    EXPECT_TRUE(ModuleController::cheatCode);
    EXPECT_TRUE(ModuleController::googleSheetToCsv);
    EXPECT_TRUE(ModuleController::notificationBehaviour);
    EXPECT_TRUE(recorded->scheduled.empty());

    engine.NotifyQuit();
    std::vector<std::int64_t> delays;
    for (const auto& r : recorded->scheduled) {
        delays.push_back(r.delaySeconds);
        EXPECT_FALSE(r.message.empty());
    }
    // 4 hours, then 1, 3 and 7 days.
    EXPECT_THAT(delays, ::testing::ElementsAre(14400, 86400, 259200, 604800));
}

TEST_F(GameSceneModules, TheStoredFullLoggingSwitchHoldsAfterStartOnADevice) {
    // Must come before Start, which picks the log filter for an editor or a device.
    Application::SetEditor(false);
    PlayerPrefs::SetInt(ModuleController::LOG_ENABLED_KEY, 1);
    Start(RowBoard("Row", 3));
    EXPECT_EQ(Debug::Filter(), LogType::Log);
}

TEST_F(GameSceneModules, WithoutTheSwitchADeviceLogsWarningsAndErrorsOnly) {
    Application::SetEditor(false);
    Start(RowBoard("Row", 3));
    EXPECT_EQ(Debug::Filter(), LogType::Warning);
}

} // namespace
