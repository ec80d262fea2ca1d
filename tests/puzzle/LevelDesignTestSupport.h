#pragma once
// Small builders for level-design tests: designs of a given pipe count and mode, and level lists.
#include "framework/Pool.h"
#include "puzzle/Game.h"
#include "puzzle/ListLevelConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Kelvo::Testing {

// A one-row board of `pipes` straights.
inline std::shared_ptr<const LevelScriptableObject> PipeDesign(const std::string& name, int pipes,
                                                               GameModesEnum mode = GameModesEnum::Simple) {
    auto design = std::make_shared<LevelScriptableObject>();
    design->name = name;
    design->Cols = pipes;
    design->Rows = 1;
    for (int x = 0; x < pipes; ++x) {
        ScriptableObjStruct cell;
        cell.Position = {static_cast<float>(x), 0.0f, 0.0f};
        cell.ShapeType = ShapeTypeEnum::Straight;
        design->LevelGrid.push_back(cell);
    }
    design->LevelFeatures.GameMode = mode;
    return design;
}

inline LevelConfig EntryFor(std::shared_ptr<const LevelScriptableObject> design) {
    LevelConfig config;
    config.levelData = std::move(design);
    config.listRotateConfig.push_back({});
    return config;
}

// Entries named "D0", "D1", ... with the pipe count and mode the functions give.
inline ListLevelConfig MakeList(
    int count, const std::function<int(int)>& pipesOf = [](int) { return 3; },
    const std::function<GameModesEnum(int)>& modeOf = [](int) { return GameModesEnum::Simple; }) {
    ListLevelConfig list;
    for (int i = 0; i < count; ++i)
        list.listLevelConfig.push_back(EntryFor(PipeDesign("D" + std::to_string(i), pipesOf(i), modeOf(i))));
    return list;
}

inline std::string NameOf(const LevelConfig& config) {
    return config.levelData->name;
}

// The game switches start from their defaults and are put back afterwards.
class LevelSwitchesTest : public ::testing::Test {
protected:
    LevelSwitchesTest() { Pool::ClearAllSingle(); }
    ~LevelSwitchesTest() override { Pool::ClearAllSingle(); }
    Game& game() { return *Pool::Get<Game>(); }
};

} // namespace Kelvo::Testing
