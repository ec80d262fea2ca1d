// Pipeflow: the game program: the game in a window, or headless for tests and testers' runs.
#include "app/Autoplay.h"
#include "app/GameScene.h"
#include "app/Options.h"
#include "app/ServicesConfigFile.h"
#include "framework/Controllers.h"
#include "framework/Pool.h"
#include "persistence/JsonFields.h"
#include "platform/Platform.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/config/Settings.h"
#include "platform/engine/StartClock.h"
#include "platform/notify/Notifications.h"
#include "platform/reflect/FieldText.h"
#include "platform/sdl/Window.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/SceneTemplates.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/TileTemplates.h"
#include "services/ServicesConfigCheck.h"
#include "services/ServicesController.h"
#include "ui/SoundTemplates.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <iostream>

using namespace Kelvo;

namespace {

// The tester's --ab: the test of each date exists and has the group. Answers the problem, empty when
// every one is fine.
std::string CheckLaunchGroups(const Options& options, const ServicesConfig& services) {
    for (const auto& [date, group] : options.ab) {
        const std::string arg = "--ab " + std::to_string(date) + "=" + std::to_string(group);
        const ABTestConfig* test = FindTestByDate(services, date);
        if (!test) {
            std::string dates;
            for (const auto& t : services.abTestConfigs)
                dates += (dates.empty() ? "" : ", ") + t.KeyName;
            return arg + ": no A/B test has the date " + std::to_string(date) +
                   " (the tests: " + (dates.empty() ? "none" : dates) + ")";
        }
        const int groups = static_cast<int>(test->ListEventsAB.size());
        if (group < 0 || group >= groups)
            return arg + ": " + test->KeyName + " has the groups 0 to " + std::to_string(groups - 1);
    }
    return {};
}

// The switches the game plays with after start-up and the A/B tests, and the player's stored groups.
std::string SwitchesJson() {
    JsonTree out = JsonTree::object();
    out["Game"] = JsonFields::ToTree(*Pool::Get<Game>());
    JsonTree groups = JsonTree::object();
    if (auto* hub = Controllers::Get<ServicesController>())
        for (const auto& test : hub->config.abTestConfigs)
            if (hub->ABTest().HasValue(test.KeyName))
                groups[test.KeyName] = hub->DataNormal().GetInt(test.KeyName, 0);
    out["abGroups"] = std::move(groups);
    return out.dump();
}

} // namespace

int main(int argc, char** argv) {
    StartClock::Mark("main");
    std::string error;
    const Options options = ParseOptions(argc, argv, error);
    if (!error.empty()) {
        std::fprintf(stderr, "pipeflow: %s\n\n%s", error.c_str(), Options::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Options::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("pipeflow %s\nassets: %s\n", Application::version().c_str(), Resources::Root().c_str());
        return 0;
    }
    if (options.showNotification) {
        const char* title = std::getenv(kNotificationTitleEnv);
        const char* text = std::getenv(kNotificationTextEnv);
        std::string problem;
        if (!ShowDesktopNotification(Application::productName(), title ? title : Application::productName(),
                                     text ? text : "", 10.0, problem)) {
            std::fprintf(stderr, "pipeflow: cannot show the reminder: %s\n", problem.c_str());
            return 1;
        }
        return 0;
    }
    // A switch that does not exist or does not take the value is refused before anything starts.
    for (const auto& [name, value] : options.set) {
        Game probe;
        std::string problem = SetFieldFromText(probe, name, value);
        if (problem.empty() && !probe.FieldRangeProblem(name).empty())
            problem = name + " " + probe.FieldRangeProblem(name) + ", got '" + value + "'";
        if (!problem.empty()) {
            std::fprintf(stderr, "pipeflow: --set %s=%s: %s\n", name.c_str(), value.c_str(), problem.c_str());
            return 2;
        }
    }
    try {
        for (const auto& [name, value] : options.settings)
            Settings::Override(name, value);
        if (!options.dataDir.empty())
            Application::SetPersistentDataPath(options.dataDir);
        // A faulty service configuration never runs outside development runs: it would put players
        // into tests that cannot be applied.
        ServicesConfig services;
        const std::vector<std::string> serviceProblems = LoadServicesConfig(services);
        for (const auto& p : serviceProblems)
            std::fprintf(stderr, "pipeflow: %s\n", p.c_str());
        if (!serviceProblems.empty() && !Application::isEditor()) {
            std::fprintf(stderr, "pipeflow: the service configuration is not sound; the game does not start "
                                 "(PIPEFLOW_DEV=1 starts it anyway, skipping what is wrong)\n");
            return 1;
        }
        if (const std::string problem = CheckLaunchGroups(options, services); !problem.empty()) {
            std::fprintf(stderr, "pipeflow: %s\n", problem.c_str());
            return 2;
        }
        const bool windowed = !options.headless && !options.autoplay && !options.printSwitches;
        // Two games on one folder would each save their own copy of the record over the other's.
        if (const std::string& folder = Application::persistentDataPath(); !folder.empty()) {
            std::string lockError;
            if (!DataFolderLock::Acquire(folder, lockError)) {
                std::fprintf(stderr, "pipeflow: %s\n", lockError.c_str());
                if (windowed)
                    ShowErrorBox("Pipeflow", "Pipeflow cannot start: " + lockError + ".");
                return 3;
            }
        }
        PlayerPrefs::Open(Application::persistentDataPath());
        // Reminders go to the desktop unless the setting keeps them in the process ("recording": test
        // runs on a developer's desktop leave the player's reminders alone).
        if (Settings::GetString("notifications.backend", "desktop") == "desktop")
            Notifications::Set(CreateDesktopNotificationBackend({}));

        StartClock::Mark("settings and store open");
        // The configuration (the level list with every design, the tables, the synthesised sounds) is
        // read on a worker while the window opens; nothing below touches it until the scene is built.
        std::vector<std::string> configErrors;
        std::future<std::shared_ptr<GameConfig>> configLoad =
            std::async(std::launch::async, [&configErrors] { return LoadGameConfig(configErrors); });
        Engine engine;
        WindowOptions window;
        if (windowed) {
            if (options.windowWidth > 0) {
                window.width = options.windowWidth;
                window.height = options.windowHeight;
            }
            window.screenshotPath = options.screenshot;
            window.screenshotAfterFrames = options.screenshotFrames;
            window.firstFrameTime = options.firstFrameTime;
            std::string windowError;
            if (!SetUpWindow(engine, window, windowError)) {
                std::fprintf(stderr,
                             "pipeflow: cannot open the game window: %s\n"
                             "pipeflow: run with --headless to play without a window\n",
                             windowError.c_str());
                PlayerPrefs::Close();
                return 1;
            }
            StartClock::Mark("window open");
            engine.SetAudio(CreateSdlAudioBackend());
            StartClock::Mark("audio open");
            Application::SetNoticeHandler(
                [](const std::string& title, const std::string& text) { ShowErrorBox(title, text); });
        }
        TileTemplates::RegisterAll();
        SceneTemplates::RegisterAll();
        SoundTemplates::RegisterAll();
        auto config = configLoad.get();
        for (const auto& e : configErrors)
            std::fprintf(stderr, "pipeflow: %s\n", e.c_str());
        StartClock::Mark("configuration loaded");
        engine.world().LoadScene("Game", [&] { BuildGameScene(options, config, std::move(services)); });
        StartClock::Mark("scene built");

        int status = 0;
        if (options.printSwitches) {
            AcceptConsent(engine); // a fresh folder asks first, as a player's first start does
            engine.StepFrames(1);  // the start steps run before the first frame
            std::printf("%s\n", SwitchesJson().c_str());
        } else if (options.autoplay) {
            const AutoplaySummary s = RunAutoplay(engine, *options.autoplay, options.autoplayMistakes,
                                                  options.autoplayWaste, std::cout);
            status = s.failed > 0 ? 1 : !s.saveProblem.empty() ? 4 : 0;
        } else if (windowed) {
            status = RunWindowed(engine, window);
        } else {
            std::printf("Pipeflow %s: running headless for %d frames.\n", Application::version().c_str(),
                        options.frames);
            engine.StepFrames(options.frames);
        }
        engine.NotifyQuit();
        PlayerPrefs::Close();
        Notifications::Set(nullptr);
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pipeflow: %s\n", e.what());
        Notifications::Set(nullptr);
        return 1;
    }
}
