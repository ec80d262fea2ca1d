/*
 * Checks the table that turns a set of open sides into a tile shape and rotation. A key is a
 * string of digits, 0 for up, 1 right, 2 down and 3 left, sorted and without repeats. The rows are
 * compared with the water trace's own open-side rule, and the other tests follow directions
 * through key to tile, including a key that has no row.
 */
#include "generation/AutoLevelConfig.h"
#include "platform/engine/Log.h"
#include "puzzle/LevelWaterTrace.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Kelvo;
using LevelWaterTrace::Side;
using Platform::Vector2Int;

namespace {

// Indexed by a key's digit, so the order here must match the numbering used in the keys.
constexpr Side kIndexSide[4] = {Side::Up, Side::Right, Side::Down, Side::Left};

} // namespace

// The board's open-side rule decides whether the water passes, so every row must open exactly the
// sides its key names.
TEST(AutoLevelConfig, EachRowOpensExactlyTheSidesOfItsKey) {
    const AutoLevelConfig config;
    for (const auto& row : config.listConvert) {
        ScriptableObjStruct cell;
        cell.ShapeType = row.shape;
        cell.Rotation = {0.0f, row.rotation, 0.0f};
        LevelWaterTrace::OpenSides expected{};
        // All sides start closed. The key "02" opens Up and Down and leaves the other two closed.
        for (char digit : row.directID)
            expected[static_cast<std::size_t>(kIndexSide[digit - '0'])] = true;
        EXPECT_EQ(LevelWaterTrace::OpenSidesOf(cell), expected) << row.directID;
    }
}

TEST(AutoLevelConfig, TableHasOneRowForEveryTwoAndThreeSidedKey) {
    const AutoLevelConfig config;
    std::set<std::string> keys;
    // insert reports false for a key already present; the set comparison below could not show a
    // duplicate row.
    for (const auto& row : config.listConvert)
        EXPECT_TRUE(keys.insert(row.directID).second) << row.directID;
    // Four sides give six pairs and four triples. Single sides and all four together have no row.
    EXPECT_EQ(keys, (std::set<std::string>{"01", "02", "03", "12", "13", "23", "012", "013", "023", "123"}));
}

TEST(AutoLevelConfig, KeysListEachDirectionOnceInAscendingOrder) {
    const Vector2Int up{0, 1}, right{1, 0}, down{0, -1}, left{-1, 0};
    const struct {
        std::vector<Vector2Int> directions;
        std::string key;
        ShapeTypeEnum shape;
        float rotation;
    } cases[] = {
        {{up, down}, "02", ShapeTypeEnum::Straight, 90.0f},
        {{down, up}, "02", ShapeTypeEnum::Straight, 90.0f},
        {{left, up, right}, "013", ShapeTypeEnum::Tee, 90.0f},
        // Two paths sharing a side list it twice.
        {{right, down, right, left}, "123", ShapeTypeEnum::Tee, 270.0f},
        {{left, right, left, right}, "13", ShapeTypeEnum::Straight, 0.0f},
    };
    const AutoLevelConfig config;
    for (const auto& c : cases) {
        // For example right, down, right, left gives the digits 1, 2, 1, 3, hence the key "123"
        // and a Tee at 270 degrees.
        const ConvertTile t = config.GetConvertTile(c.directions);
        EXPECT_EQ(t, (ConvertTile{c.key, c.shape, c.rotation})) << c.key;
    }
    // A step that is none of the four comes first, as -1, however often it repeats.
    EXPECT_EQ(config.GetDirectID({left, {2, 0}, up, {0, 0}}), "-103");
    EXPECT_EQ(config.GetDirectID({}), "");
}

TEST(AutoLevelConfig, KeyWithoutRowLogsAndGivesAnEmptyCell) {
    std::vector<std::string> errors;
    Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
    const int handle = Platform::Debug::AddListener([&](Platform::LogType type, const std::string& m) {
        if (type == Platform::LogType::Error)
            errors.push_back(m);
    });
    AutoLevelConfig config;
    // All four sides give the key "0123", which has no row: it is logged and kept in the output
    // with the Empty shape.
    config.testInput = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    config.Test();
    // The listener writes to the local errors vector by reference, so it must be removed before
    // that vector goes out of scope.
    Platform::Debug::RemoveListener(handle);
    Platform::Debug::ResetSink();
    EXPECT_EQ(config.testOutput, (ConvertTile{"0123", ShapeTypeEnum::Empty, 0.0f}));
    EXPECT_EQ(errors, (std::vector<std::string>{"convertTile: 0123"}));
}
