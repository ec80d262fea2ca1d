// Pipeflow: the game program: the game in a window, or headless for tests and testers' runs.
#include "app/Autoplay.h"
#include "app/GameScene.h"
#include "app/Options.h"
#include "platform/Platform.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/config/Settings.h"
#include "platform/notify/Notifications.h"
#include "platform/reflect/FieldText.h"
#include "platform/sdl/Window.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/SceneTemplates.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/TileTemplates.h"
#include "ui/SoundTemplates.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

using namespace Kelvo;

int main(int argc, char** argv) {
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
        std::printf("pipeflow %s\n", Application::version().c_str());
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
        const std::string problem = SetFieldFromText(probe, name, value);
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
        PlayerPrefs::Open(Application::persistentDataPath());
        // Reminders go to the desktop unless a deployment keeps them in the process ("none").
        if (Settings::GetString("notifications.backend", "desktop") == "desktop")
            Notifications::Set(CreateDesktopNotificationBackend({}));

        Engine engine;
        const bool windowed = !options.headless && !options.autoplay;
        WindowOptions window;
        if (windowed) {
            if (options.windowWidth > 0) {
                window.width = options.windowWidth;
                window.height = options.windowHeight;
            }
            window.screenshotPath = options.screenshot;
            window.screenshotAfterFrames = options.screenshotFrames;
            std::string windowError;
            if (!SetUpWindow(engine, window, windowError)) {
                std::fprintf(stderr,
                             "pipeflow: cannot open the game window: %s\n"
                             "pipeflow: run with --headless to play without a window\n",
                             windowError.c_str());
                PlayerPrefs::Close();
                return 1;
            }
            engine.SetAudio(CreateSdlAudioBackend());
        }
        TileTemplates::RegisterAll();
        SceneTemplates::RegisterAll();
        SoundTemplates::RegisterAll();
        std::vector<std::string> configErrors;
        auto config = LoadGameConfig(configErrors);
        for (const auto& e : configErrors)
            std::fprintf(stderr, "pipeflow: %s\n", e.c_str());
        engine.world().LoadScene("Game", [&] { BuildGameScene(options, config); });

        int status = 0;
        if (options.autoplay) {
            const AutoplaySummary s = RunAutoplay(engine, *options.autoplay, options.autoplayMistakes,
                                                  options.autoplayWaste, std::cout);
            status = s.failed > 0 ? 1 : 0;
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
