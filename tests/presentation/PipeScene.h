#pragma once
// A headless scene for tile and water tests: an event bus that records what is raised, the tile
// templates, a lookup of placed tiles by board position, and fixed frame steps.
#include "framework/BaseBehaviour.h"
#include "framework/Controllers.h"
#include "framework/EventController.h"
#include "framework/Interfaces.h"
#include "framework/Pool.h"
#include "platform/Platform.h"
#include "presentation/WaterMeshAnim.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/Game.h"
#include "puzzle/TileTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo::Testing {

// The names of the events raised on the bus, with the tile each was sent for.
class EventRecorder final : public Component, public IEventListener {
public:
    struct Entry {
        std::string name;
        Ref<BaseGrid> sender;
        Ref<BaseGrid> p0;
    };
    std::vector<Entry> entries;

    bool IsActive() const override { return true; }
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override {
        entries.push_back({std::string(gameEvent), param.sender.As<BaseGrid>(), param.p0.As<BaseGrid>()});
    }
    int Count(std::string_view name) const {
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [name](const Entry& e) { return e.name == name; }));
    }
};

// The board as the tiles see it: the first placed tile at a board position.
class TileLookup final : public IGridLookup {
public:
    std::vector<Ref<BaseGrid>> tiles;
    BaseGrid* GetGrid(Vector2Int id) const override {
        for (const auto& t : tiles)
            if (t && t->boardId == id)
                return t.Get();
        return nullptr;
    }
};

inline void ResetRegistries() {
    EventController::ResetStatics();
    Controllers::Clear();
    Pool::ClearAll();
    BaseBehaviour::ClearFindDictionary();
}

class PipeScene : public ::testing::Test {
protected:
    // 40 frames a second: the lift (0.075 s) and the turn (0.15 s) end on frame boundaries.
    static constexpr float kDt = 0.025f;

    PipeScene() {
        ResetRegistries();
        Debug::SetSink([](LogType, const std::string&) {});
        m_LogListener = Debug::AddListener([this](LogType type, const std::string& message) {
            if (type == LogType::Error || type == LogType::Exception)
                errors.push_back(message);
        });
        TileTemplates::RegisterAll();
        World& world = engine.world();
        world.BeginBatch();
        GameObject* bus = GameObject::Create("Bus");
        bus->AddComponent<EventController>();
        events = GameObject::Create("Recorder", bus->transform())->AddComponent<EventRecorder>();
        world.EndBatch();
        Game()->SetGameState(GameState::Playing);
    }
    ~PipeScene() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        Debug::RemoveListener(m_LogListener);
        Debug::ResetSink();
        ResetRegistries();
    }

    static ::Kelvo::Game* Game() { return Pool::Get<::Kelvo::Game>(); }
    static PipeHooks& Hooks() { return PipeHooks::Get(); }

    void Step(int frames = 1) { engine.StepFrames(frames, kDt); }
    void StepSeconds(float seconds) { engine.StepSeconds(seconds, kDt); }

    // A copy of a template at world (x, 0, y), turned quarterTurns clockwise about y.
    GameObject* Place(const std::string& path, Vector2Int at = {}, int quarterTurns = 0) {
        GameObject* go = GameObject::Instantiate(Resources::LoadTemplate(path));
        go->transform()->SetPosition(Vector3(static_cast<float>(at.x), 0.0f, static_cast<float>(at.y)));
        go->transform()->SetEulerAngles(Vector3(0.0f, 90.0f * static_cast<float>(quarterTurns), 0.0f));
        return go;
    }

    // A set-up tile of the board at its cell.
    BaseGrid* AddTile(ShapeTypeEnum shape, Vector2Int at, int quarterTurns = 0,
                      LinkTypeEnum link = LinkTypeEnum::Regular, bool isHaveFixedPipe = false) {
        const std::string path = TileTemplates::PathFor(shape);
        auto* grid = Place(path, at, quarterTurns)->GetComponent<BaseGrid>();
        ScriptableObjStruct cell;
        cell.Position = Vector3(static_cast<float>(at.x), 0.0f, static_cast<float>(at.y));
        cell.Rotation = Vector3(0.0f, 90.0f * static_cast<float>(quarterTurns), 0.0f);
        cell.ShapeType = shape;
        cell.LinkType = link;
        grid->Init(cell, GridData{shape, path}, isHaveFixedPipe);
        board.tiles.emplace_back(grid);
        return grid;
    }

    // Every placed tile writes its side of the joins it finds.
    void JoinAll() {
        for (const auto& t : board.tiles)
            t->GetListGridCanConnect(board);
    }

    Engine engine;
    EventRecorder* events = nullptr;
    TileLookup board;
    std::vector<std::string> errors;

private:
    int m_LogListener = 0;
};

} // namespace Kelvo::Testing
