#include "app/GameScene.h"

#include "app/ConfigFiles.h"
#include "app/TapPlan.h"
#include "debug/CheatCodeController.h"
#include "framework/Controllers.h"
#include "framework/EventController.h"
#include "framework/ModuleController.h"
#include "framework/Pool.h"
#include "framework/StaticObjectsContainer.h"
#include "generation/GamePlayGroup.h"
#include "persistence/DataController.h"
#include "persistence/PlayerSecret.h"
#include "platform/config/Settings.h"
#include "platform/reflect/FieldText.h"
#include "presentation/CloudsParticles.h"
#include "presentation/ConfettiGroup.h"
#include "presentation/ReskinLooks.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/GameController.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/LevelObject.h"
#include "services/ServicesConfigCheck.h"
#include "services/ServicesController.h"
#include "services/abtest/ABTestController.h"
#include "services/ads/AdsController.h"
#include "services/notification/NotificationController.h"
#include "services/sdk/DesktopSdks.h"
#include "ui/GameSettings.h"
#include "ui/InterfaceBuilder.h"
#include "ui/PauseMenu.h"
#include "ui/PlayerControls.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"

namespace Kelvo {

namespace {

// Applies the command line's switches and start level once the stored record is loaded and the
// other start steps have set the switches, before the first level is built.
class LaunchOptionsController : public _BaseBehaviour, public IController, public IEventStart {
public:
    explicit LaunchOptionsController(Options options) : m_Options(std::move(options)) {}
    void LocateController() override { Controllers::Add<LaunchOptionsController>(this); }
    bool IsActive() const override { return gameObject()->activeSelf(); }
    void BehaviourStart() override {
        Kelvo::Game* game = Game();
        // The release turns sound and haptics on through its shipped deployment settings; the
        // switches' own defaults stay as they are.
        game->isHaveSound = Platform::Settings::GetBool("game.isHaveSound", game->isHaveSound);
        game->isHaveVibrate = Platform::Settings::GetBool("game.isHaveVibrate", game->isHaveVibrate);
        for (const auto& [name, value] : m_Options.set) {
            const std::string error = Platform::SetFieldFromText(*game, name, value);
            if (!error.empty())
                Debug::LogError("--set " + name + "=" + value + ": " + error);
        }
        if (m_Options.level) {
            if (auto* data = Controllers::Get<DataController>())
                data->SetLevelByHand(*m_Options.level);
            else
                PlayerData()->level = *m_Options.level;
        }
    }

private:
    Options m_Options;
};

} // namespace

// A file that is absent or faulty leaves its part at the defaults, and faults are added to errors,
// so the result is usable and not null. The caller has to report the errors. Sounds come from code
// and have no file here.
std::shared_ptr<GameConfig> LoadGameConfig(std::vector<std::string>& errors) {
    auto config = std::make_shared<GameConfig>();
    config->levelConfig = LoadListLevelConfig(&errors);
    config->gridConfig = LoadGridConfig(&errors);
    ConfigFiles::Load("FixedPipeConfig", config->fixedPipeConfig, errors);
    ConfigFiles::Load("WaveConfig", config->waveConfig, errors);
    ConfigFiles::Load("LevelIntroConfig", config->levelIntroConfig, errors);
    ConfigFiles::Load("HintConfig", config->hintConfig, errors);
    ConfigFiles::Load("AutoLevelSheetConfig", config->autoLevelSheet, errors);
    config->soundConfig = SoundClips::DefaultConfig();
    return config;
}

void BuildGameScene(const Options& options, std::shared_ptr<GameConfig> config, ServicesConfig services) {
    // The looks' replacement objects live in this scene's template holder.
    ReskinLooks::Fill(config->listReskin);
    auto* cameraGo = GameObject::Create("Main Camera");
    cameraGo->SetTag("MainCamera");
    cameraGo->transform()->SetPosition({0.0f, 20.0f, 0.0f});
    cameraGo->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* camera = cameraGo->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 100.0f;
    // Tiles dropping in or rising read as moving up or down the view from above.
    camera->heightLean = 0.3f;

    // Controllers that outlive a scene: the service hub and the player data.
    auto* statics = GameObject::Create("StaticObjects");
    auto* container = statics->AddComponent<StaticObjectsContainer>();
    auto* controllers = GameObject::Create("Controllers", statics->transform());
    container->staticControllersParent = controllers->transform();
    auto* hub = GameObject::Create("ServicesController", controllers->transform())
                    ->AddComponent<ServicesController>();
    hub->config = std::move(services);
    hub->SetSdks(std::make_unique<DesktopTovelaSdk>(),
                 std::make_unique<DesktopNimbraSdk>(AnalyticsFileOptions::FromSettings()));
    auto* data =
        GameObject::Create("DataController", controllers->transform())->AddComponent<DataController>();
    GameSettings::Load(config.get());
    data->SetGameConfig(std::move(config));

    // The bus and the scene's controllers, in dispatch order: the A/B tests, then the launch options
    // (a tester's --set beats a test's value), before the game flow reads the switches (start steps);
    // the game flow before the interface (listeners).
    auto* busGo = GameObject::Create("EventController");
    busGo->AddComponent<EventController>();
    auto* abTests =
        GameObject::Create("ABTestController", busGo->transform())->AddComponent<ABTestController>();
    for (const auto& [date, group] : options.ab)
        if (const ABTestConfig* test = FindTestByDate(hub->config, date))
            abTests->launchGroups.emplace_back(test->KeyName, group);
    GameObject::Create("LaunchOptions", busGo->transform())->AddComponent<LaunchOptionsController>(options);
    GameObject::Create("GameController", busGo->transform())->AddComponent<GameController>();
    GameObject::Create("UIController", busGo->transform())->AddComponent<UIController>();
    GameObject::Create("SoundController", busGo->transform())->AddComponent<SoundController>();
    GameObject::Create("AdsController", busGo->transform())->AddComponent<AdsController>();
    // After the A/B tests and the launch options: it reads the notification switch they may set.
    GameObject::Create("NotificationController", busGo->transform())
        ->AddComponent<_KelvoModules::NotificationController>();
    GameObject::Create("CheatCodeController", busGo->transform())->AddComponent<CheatCodeController>();

    // The modules' holder. Made after the bus, so that its log filter (which honours the stored
    // full-logging switch) is the one that stays.
    auto* modules = GameObject::Create("ModuleController");
    GameObject::Create("CheatCode", modules->transform())->AddComponent<_KelvoModules::CheatCode>();
    GameObject::Create("GoogleSheetToCSV", modules->transform())
        ->AddComponent<_KelvoModules::GoogleSheetToCSV>();
    GameObject::Create("NotificationBehaviour", modules->transform())
        ->AddComponent<_KelvoModules::NotificationBehaviour>();
    modules->AddComponent<_KelvoModules::ModuleController>();

    auto* gamePlayGo = GameObject::Create("GamePlay");
    auto* gamePlay = gamePlayGo->AddComponent<GamePlayGroup>();
    gamePlay->mainCamera = camera;
    auto* sample = GameObject::Create("LevelSample", gamePlayGo->transform());
    gamePlay->levelSample = sample->AddComponent<LevelObject>();
    sample->SetActive(false);
    auto* signRotation = GameObject::Create("SignRotation", gamePlayGo->transform());
    signRotation->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    gamePlay->signRotationT = signRotation->transform();

    // Where the move sign of a limited-steps level stands.
    GameObject::Create("game_mode_signs", gamePlayGo->transform());

    UIGroup* ui = BuildInterface();
    // The first start waits for the player's consent; the bus finds the overlay and holds back.
    BuildConsentOverlay();
    auto* controls = GameObject::Create("PlayerControls")->AddComponent<PlayerControls>();
    controls->pauseMenu = BuildPauseMenu(*ui);
    if (!options.tapPlan.empty())
        GameObject::Create("TapPlan")->AddComponent<TapPlanWriter>()->path = options.tapPlan;

    // Clouds drift across the whole view, just in front of the camera.
    auto* cloudsGo = GameObject::Create("Clouds", cameraGo->transform());
    cloudsGo->transform()->SetLocalPosition({-3.0f, 0.0f, 3.0f});
    auto* cloudPs = cloudsGo->AddComponent<ParticleSystem>();
    cloudPs->emissionRate = 70.0f;
    cloudPs->looping = true;
    cloudPs->startLifetime = 2.6f;
    cloudPs->startSize = 4.5f;
    cloudPs->sizeJitter = 0.35f;
    cloudPs->startColor = {1.0f, 1.0f, 1.0f, 0.92f};
    cloudPs->direction = {1.0f, 0.0f, 0.0f};
    cloudPs->spread = 0.25f;
    cloudPs->gravity = Vector3(0.0f);
    cloudPs->shapeBox = {14.0f, 13.0f, 0.3f};
    cloudPs->maxParticles = 400;
    cloudPs->emissionEnabled = false;
    cloudsGo->AddComponent<CloudsParticles>()->ps = cloudPs;

    auto* confettiGo = GameObject::Create("Confetti", cameraGo->transform());
    confettiGo->AddComponent<ConfettiGroup>();
    const Color confettiColors[] = {{1.0f, 0.4f, 0.4f, 1.0f},
                                    {1.0f, 0.8f, 0.2f, 1.0f},
                                    {0.4f, 0.8f, 1.0f, 1.0f},
                                    {0.5f, 0.9f, 0.4f, 1.0f}};
    for (const Color& color : confettiColors) {
        auto* burst =
            GameObject::Create("ConfettiBurst", confettiGo->transform())->AddComponent<ParticleSystem>();
        burst->startColor = color;
        burst->startSize = 0.15f;
        burst->looping = false;
        burst->duration = 0.1f;
        burst->burstCount = 60;
        burst->emissionRate = 0.0f;
        burst->startSpeed = 4.0f;
        burst->startLifetime = 1.5f;
    }
}

} // namespace Kelvo
