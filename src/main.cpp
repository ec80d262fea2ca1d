// Pipeflow: the game program. Until the window exists it runs headless.
#include "app/Autoplay.h"
#include "app/GameScene.h"
#include "app/Options.h"
#include "platform/Platform.h"
#include "platform/config/Settings.h"
#include "platform/reflect/FieldText.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/SceneTemplates.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/TileTemplates.h"

#include <cstdio>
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

        Engine engine;
        TileTemplates::RegisterAll();
        SceneTemplates::RegisterAll();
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
        } else {
            std::printf(
                "Pipeflow %s: the game window is not built yet; running the game headless for %d frames.\n",
                Application::version().c_str(), options.frames);
            engine.StepFrames(options.frames);
        }
        engine.NotifyQuit();
        PlayerPrefs::Close();
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pipeflow: %s\n", e.what());
        return 1;
    }
}
