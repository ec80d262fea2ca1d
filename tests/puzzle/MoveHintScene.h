/*
 * Builds a playable level without a window and lets a test tap tiles and advance time by hand. A
 * tap raises turn events on the bus, where a recorder keeps them for counting and a forwarder
 * passes them to the game flow. The constructor resets the registries, registers the templates,
 * wires the scene in one batch and only then sets the game to Playing. Errors logged meanwhile are
 * collected and fail the test at the end.
 */
#pragma once
// A headless level: a board and its solved copy held by the level group, the game flow's reaction to
// tile turns, the move sign under "game_mode_signs", and fixed frame steps.
#include "framework/EventList.h"
#include "generation/GamePlayGroup.h"
#include "presentation/PipeScene.h"
#include "presentation/SceneTemplates.h"
#include "puzzle/GameConfig.h"
#include "puzzle/GameController.h"
#include "puzzle/LevelConfig.h"
#include "puzzle/LevelObject.h"

#include <memory>

namespace Kelvo::Testing {

// The bus hands tile turns to the game flow, which lives off the bus so that it starts no level.
class TurnForwarder final : public Component, public IEventListener {
public:
    Ref<GameController> flow;
    bool IsActive() const override { return true; }
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override {
        // Only the start and the end of a turn reach the flow; it gets no other event through
        // here. The check on flow covers the time before the scene has assigned it.
        if (flow && (gameEvent == EventList::GamePlay::ON_GRID_ROTATE ||
                     gameEvent == EventList::GamePlay::ON_GRID_ROTATE_DONE))
            flow->OnEventRaise(gameEvent, param);
    }
};

class MoveHintScene : public ::testing::Test {
protected:
    // A second is 40 frames at this step, so the 0.3 seconds that tests wait for a turn are 12
    // frames.
    static constexpr float kDt = 0.025f;

    explicit MoveHintScene(GameModesEnum mode = GameModesEnum::Simple, int steps = 0) {
        ResetRegistries();
        // The empty sink keeps the log off the console. The listener is added before anything is
        // built, so errors during set-up count as well.
        Debug::SetSink([](LogType, const std::string&) {});
        m_LogListener = Debug::AddListener([this](LogType type, const std::string& message) {
            if (type == LogType::Error || type == LogType::Exception)
                errors.push_back(message);
        });
        TileTemplates::RegisterAll();
        SceneTemplates::RegisterAll();
        design = std::make_shared<LevelScriptableObject>();
        design->name = "Test";
        design->LevelFeatures.GameMode = mode;
        design->LevelFeatures.StepsNum = steps;
        // The entry shares the design instead of copying it, so a later change through design is
        // seen by the level too.
        levelConfig.levelData = design;

        World& world = engine.world();
        world.BeginBatch();
        GameObject* bus = GameObject::Create("Bus");
        bus->AddComponent<EventController>();
        events = GameObject::Create("Recorder", bus->transform())->AddComponent<EventRecorder>();
        auto* forwarder = GameObject::Create("Forwarder", bus->transform())->AddComponent<TurnForwarder>();
        forwarder->flow = GameObject::Create("Flow")->AddComponent<GameController>();
        group = GameObject::Create("GamePlay")->AddComponent<GamePlayGroup>();
        group->LocateGroup();
        // The group holds a plain pointer to the fixture's own member, so levelConfig must stay in
        // place for as long as the group uses it.
        group->curLevelConfig = &levelConfig;
        GameObject::Create("game_mode_signs");
        board = GameObject::Create("Board")->AddComponent<LevelObject>();
        solved = GameObject::Create("Solution")->AddComponent<LevelObject>();
        group->curLevelObj = board;
        group->levelSolution = solved;
        world.EndBatch();
        Game()->SetGameState(GameState::Playing);
    }
    ~MoveHintScene() override {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        // The listener captures this and has to go before the fixture does.
        Debug::RemoveListener(m_LogListener);
        Debug::ResetSink();
        ResetRegistries();
    }

    // The full name is needed because this function hides the type of the same name inside the
    // class.
    static ::Kelvo::Game* Game() { return Pool::Get<::Kelvo::Game>(); }
    static GameConfig* Config() { return Pool::Get<GameConfig>(); }

    void Step(int frames = 1) { engine.StepFrames(frames, kDt); }
    void StepSeconds(float seconds) { engine.StepSeconds(seconds, kDt); }

    // The pose is given twice, to the transform that is turned and to the cell passed to Init, and
    // the two must agree. Board y becomes world z, and 3 quarter turns become 270 degrees. The
    // level is a parameter so that the solved copy can be filled the same way as the board.
    static BaseGrid* MakeTile(LevelObject* level, ShapeTypeEnum shape, Vector2Int at, int quarterTurns,
                              LinkTypeEnum link = LinkTypeEnum::Regular) {
        const std::string path = TileTemplates::PathFor(shape);
        GameObject* go = GameObject::Instantiate(Resources::LoadTemplate(path));
        go->transform()->SetPosition(Vector3(static_cast<float>(at.x), 0.0f, static_cast<float>(at.y)));
        go->transform()->SetEulerAngles(Vector3(0.0f, 90.0f * static_cast<float>(quarterTurns), 0.0f));
        auto* grid = go->GetComponent<BaseGrid>();
        ScriptableObjStruct cell;
        cell.Position = Vector3(static_cast<float>(at.x), 0.0f, static_cast<float>(at.y));
        cell.Rotation = Vector3(0.0f, 90.0f * static_cast<float>(quarterTurns), 0.0f);
        cell.ShapeType = shape;
        cell.LinkType = link;
        grid->Init(cell, GridData{shape, path}, false);
        level->AddGrid(grid);
        return grid;
    }
    BaseGrid* AddTile(ShapeTypeEnum shape, Vector2Int at, int quarterTurns = 0) {
        return MakeTile(board.Get(), shape, at, quarterTurns);
    }
    // A tap as the engine reports it: a press on the tile's collider with one fresh touch.
    void Tap(BaseGrid* grid) { grid->OnMouseDownHandle(); }
    static float Yaw(const BaseGrid* grid) { return grid->transform()->eulerAngles().y; }

    // Declared first and so destroyed last, after the references to the objects living in it.
    Engine engine;
    std::shared_ptr<LevelScriptableObject> design;
    LevelConfig levelConfig;
    EventRecorder* events = nullptr;
    Ref<GamePlayGroup> group;
    Ref<LevelObject> board;
    Ref<LevelObject> solved;
    std::vector<std::string> errors;

private:
    int m_LogListener = 0;
};

} // namespace Kelvo::Testing
