#pragma once
// The whole game scene, headless, on small boards written for one test: the designs sit in the level
// list, their solutions in a scratch resources folder. Frames are fixed steps of 1/60 s, taps go
// through the input layer, and an event log under the bus hears every event right after the game flow.
#include "app/GameScene.h"
#include "app/Options.h"
#include "framework/FrameworkTestSupport.h"
#include "generation/GamePlayGroup.h"
#include "persistence/DataController.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/PlayerSecret.h"
#include "persistence/SecurePlayerPrefsModule.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/SceneTemplates.h"
#include "presentation/WaterMeshAnim.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/LevelLoader.h"
#include "puzzle/LevelObject.h"
#include "puzzle/TileTemplates.h"
#include "ui/SoundTemplates.h"
#include "ui/UIGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo::Testing {

// One cell: where it stands (board x, y with up = +y), its shape and its quarter turns clockwise as
// placed and as solved.
struct TestCell {
    int x = 0;
    int y = 0;
    ShapeTypeEnum shape = ShapeTypeEnum::Straight;
    int turns = 0;
    int solvedTurns = 0;
    LinkTypeEnum link = LinkTypeEnum::Regular;
};

struct TestBoard {
    std::string name;
    int cols = 0;
    int rows = 0;
    std::vector<TestCell> cells;
    GameModesEnum mode = GameModesEnum::Simple;
    int steps = 0;
};

// A row of straights from the source at x = 0 to the finish at the far end; the tiles listed in
// `wrong` stand a quarter turn off.
inline TestBoard RowBoard(std::string name, int length, const std::set<int>& wrong = {}) {
    TestBoard b{std::move(name), length, 1, {}};
    for (int x = 0; x < length; ++x) {
        const LinkTypeEnum link =
            x == 0 ? LinkTypeEnum::In : (x == length - 1 ? LinkTypeEnum::Out : LinkTypeEnum::Regular);
        b.cells.push_back({x, 0, ShapeTypeEnum::Straight, wrong.contains(x) ? 1 : 0, 0, link});
    }
    return b;
}

inline std::shared_ptr<LevelScriptableObject> MakeDesign(const TestBoard& b, bool solved) {
    auto design = std::make_shared<LevelScriptableObject>();
    design->name = b.name;
    design->Cols = b.cols;
    design->Rows = b.rows;
    design->LevelFeatures.GameMode = b.mode;
    design->LevelFeatures.StepsNum = b.steps;
    for (const TestCell& c : b.cells) {
        ScriptableObjStruct cell;
        cell.Position = {static_cast<float>(c.x), 0.0f, static_cast<float>(c.y)};
        cell.Rotation = {0.0f, 90.0f * static_cast<float>(solved ? c.solvedTurns : c.turns), 0.0f};
        cell.ShapeType = c.shape;
        cell.LinkType = c.link;
        design->LevelGrid.push_back(cell);
    }
    return design;
}

// Every event the bus delivers, with the game time and frame it arrived in.
class EventLog : public _BaseBehaviour, public IController, public IEventListener {
public:
    struct Heard {
        std::string name;
        float time;
        int frame;
    };
    std::vector<Heard> heard;
    std::function<void(std::string_view)> onEvent;

    void LocateController() override { Controllers::Add(this); }
    bool IsActive() const override { return gameObject()->activeSelf(); }
    void OnEventRaise(std::string_view gameEvent, const EventParam&) override {
        heard.push_back({std::string(gameEvent), Time::time(), Time::frameCount()});
        if (onEvent)
            onEvent(gameEvent);
    }
    int Count(std::string_view name) const {
        return static_cast<int>(
            std::count_if(heard.begin(), heard.end(), [name](const Heard& h) { return h.name == name; }));
    }
    const Heard* Last(std::string_view name) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }
};

class BoardScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    // Copies of the design fill the level list this far, so any level up to it plays that design.
    static constexpr int kListLength = 40;

    BoardScene() {
        ResetFramework();
        Application::SetEditor(true);
        PlayerPrefs::SetStore(SettingsStore::InMemory());
        // A returning player: consent was given on an earlier start, so the level starts at once.
        PlayerPrefs::SetInt("IS_ACCEPT_CONSENT", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "pipeflow-board-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a scratch folder";
        m_Root = pattern;
        Resources::SetRoot(m_Root.string());
        m_LogHandle = Debug::AddListener([this](LogType type, const std::string& message) {
            // These scenes have no A/B tests: the game runs on a new Game's values, which is what
            // they test.
            if ((type == LogType::Error || type == LogType::Exception) && message != "No AB Test")
                errors.push_back(message);
        });
        TileTemplates::RegisterAll();
        SceneTemplates::RegisterAll();
        SoundTemplates::RegisterAll();
        // The fills run on the smoothed frame time: let it settle on the fixed step first.
        engine.StepFrames(30, kDt);
    }
    ~BoardScene() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        Debug::RemoveListener(m_LogHandle);
        ResetFramework();
        PlayerPrefs::Close();
        Resources::SetRoot(m_OldRoot);
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }

    // Builds the game on `board` (its solution stored beside it) and plays the first frame, which
    // builds the first level. `configure` edits the configuration before the scene exists.
    void Start(const TestBoard& board, const Options& options = {},
               const std::function<void(GameConfig&)>& configure = {}, bool expectLevel = true) {
        const auto solution = MakeDesign(board, true);
        std::filesystem::create_directories(m_Root / "levelsolutions");
        std::ofstream(m_Root / "levelsolutions" / (board.name + ".json"))
            << LevelLoader::WriteLevelDesign(*solution);
        auto config = std::make_shared<GameConfig>();
        const std::shared_ptr<const LevelScriptableObject> design = MakeDesign(board, false);
        for (int i = 0; i < kListLength; ++i) {
            LevelConfig entry;
            entry.levelData = design;
            entry.listRotateConfig.push_back({});
            config->levelConfig.listLevelConfig.push_back(std::move(entry));
        }
        for (ShapeTypeEnum shape : {ShapeTypeEnum::Straight, ShapeTypeEnum::Corner, ShapeTypeEnum::Tee,
                                    ShapeTypeEnum::StraightFixed, ShapeTypeEnum::CornerFixed,
                                    ShapeTypeEnum::TeeFixed, ShapeTypeEnum::Watermill, ShapeTypeEnum::Screw,
                                    ShapeTypeEnum::Geyser, ShapeTypeEnum::LongStraight})
            config->gridConfig.listGrid.push_back({shape, TileTemplates::PathFor(shape)});
        if (configure)
            configure(*config);
        engine.world().LoadScene("Game", [&] {
            BuildGameScene(options, config);
            // Right after the game flow, before the interface: it hears the end of a level after
            // the save and before the screens change.
            GameObject* bus = GameObject::Find("EventController");
            GameObject* go = GameObject::Create("EventLog", bus->transform());
            go->transform()->SetSiblingIndex(
                GameObject::Find("GameController")->transform()->GetSiblingIndex() + 1);
            log = go->AddComponent<EventLog>();
        });
        engine.Step(kDt);
        if (!expectLevel)
            return;
        ASSERT_TRUE(StepUntil([] {
            auto* g = Pool::Get<GamePlayGroup>();
            return g && g->curLevelObj && g->levelSolution;
        })) << "no level was built";
    }

    void Step(int frames = 1) { engine.StepFrames(frames, kDt); }
    void StepSeconds(float seconds) { engine.StepSeconds(seconds, kDt); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        return engine.StepUntil(done, maxFrames, kDt);
    }

    // A finger on the tile's screen point, then frames until its turn is over.
    bool Tap(BaseGrid* tile) {
        auto* input = dynamic_cast<NullInputBackend*>(&engine.input());
        if (!input || !tile)
            return false;
        const Vector3 p = Camera::main()->WorldToScreenPoint(tile->transform()->position());
        input->InjectTap({p.x, p.y});
        Step(2);
        const Ref<BaseGrid> ref(tile);
        return StepUntil([&] { return !ref || !ref->isRotating; }, 120);
    }

    GamePlayGroup& Group() { return *Pool::Get<GamePlayGroup>(); }
    LevelObject& Board() { return *Group().curLevelObj; }
    LevelObject& Solved() { return *Group().levelSolution; }
    BaseGrid* Tile(int x, int y) { return Board().GetGrid({x, y}); }
    Kelvo::Game& game() { return *Pool::Get<Kelvo::Game>(); }
    PlayerSecret& Player() { return *Pool::Get<PlayerSecret>(); }
    UIGroup& UI() { return *Pool::Get<UIGroup>(); }
    const StyleScriptableObject& Style() { return Pool::Get<GameConfig>()->style; }

    std::vector<Vector2Int> Ids(const std::vector<Ref<BaseGrid>>& tiles) const {
        std::vector<Vector2Int> ids;
        for (const auto& t : tiles)
            ids.push_back(t->boardId);
        return ids;
    }

    // The player record as last written to the store.
    std::optional<PlayerSecret> Stored() {
        return m_Json.FromJson<PlayerSecret>(m_Secure.GetString(DataController::PLAYER_DATA_KEY, ""));
    }

    // Log lines that start with `prefix`.
    int Logged(std::string_view prefix) const {
        return static_cast<int>(
            std::count_if(m_Log.lines.begin(), m_Log.lines.end(),
                          [prefix](const std::string& l) { return l.starts_with(prefix); }));
    }

    // Heights of a tile's water surface as drawn.
    static float Highest(const BaseGrid* tile) {
        float y = 0.0f;
        for (const Vector3& v : tile->water->mesh->vertices)
            y = std::max(y, v.y);
        return y;
    }
    static float Lowest(const BaseGrid* tile) {
        float y = 1e9f;
        for (const Vector3& v : tile->water->mesh->vertices)
            y = std::min(y, v.y);
        return y;
    }
    bool IsFull(const BaseGrid* tile) { return Lowest(tile) >= Style().yAtFullFilled; }

    // The tile's pipe end nearest to a world point.
    static ModuleConnector* EndToward(const BaseGrid* tile, const Vector3& point) {
        ModuleConnector* best = nullptr;
        for (ModuleConnector* c : tile->ListActiveConnector())
            if (!best || glm::distance(c->transform()->position(), point) <
                             glm::distance(best->transform()->position(), point))
                best = c;
        return best;
    }

    LogCapture m_Log;
    Engine engine;
    Ref<EventLog> log;
    std::vector<std::string> errors;

private:
    std::filesystem::path m_Root;
    std::string m_OldRoot = Resources::Root();
    int m_LogHandle = 0;
    JsonDotNetModule m_Json;
    SecurePlayerPrefsModule m_Secure{m_Json};
};

} // namespace Kelvo::Testing
