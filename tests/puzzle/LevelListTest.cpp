/*
 * Checks how a level number is turned into a design, its move limit and its board rotation, and
 * what the design-time edits and reports do to or say about a list. The tests build small lists in
 * memory, with names like "D7" that reveal which entry was chosen. Lookups read the switches of
 * the shared Game object at the time of the call, so a test can change a switch and ask the same
 * list again. The fixture clears that object around each test, which keeps one test's switches out
 * of the next.
 */
#include "LevelDesignTestSupport.h"

#include "platform/engine/Log.h"

#include <stdexcept>

namespace Kelvo {
namespace {

using Testing::MakeList;
using Testing::NameOf;

class LevelList : public Testing::LevelSwitchesTest {};

TEST_F(LevelList, CyclicLookupReplaysFromTheTwentiethDesign) {
    const ListLevelConfig list = MakeList(100);
    // Levels 1 to 100 play entries 0 to 99. After that each block of 100 levels starts again at
    // entry 19 and cycles through the 81 entries from there. Level 200 is the 100th of its block,
    // and 99 % 81 = 18, so it plays entry 19 + 18 = 37; level 201 opens a new block at 19.
    const struct {
        int level;
        int entry;
    } cases[] = {{1, 0}, {100, 99}, {101, 19}, {102, 20}, {181, 99}, {182, 19}, {200, 37}, {201, 19}};
    for (const auto& c : cases) {
        // Addresses are compared, so the lookup has to return the list's own entry and not an
        // equal copy.
        EXPECT_EQ(&list.GetLevelConfigNormaly(c.level),
                  &list.listLevelConfig[static_cast<std::size_t>(c.entry)])
            << "level " << c.level;
        // This list has no pipe table, so the general lookup must give the same result as the
        // plain one.
        EXPECT_EQ(&list.GetLevelConfig(c.level), &list.GetLevelConfigNormaly(c.level)) << "level " << c.level;
    }
}

TEST_F(LevelList, WaterModeDesignsAreSkippedUnlessSwitchedOn) {
    const ListLevelConfig list = MakeList(
        25, [](int) { return 3; },
        [](int i) { return i == 2 || i == 5 ? GameModesEnum::LimitedWater : GameModesEnum::Simple; });
    // Entries 2 and 5 drop out, leaving D0, D1, D3, D4, D6 and so on, so level 3 is D3 and level 5
    // is D6.
    EXPECT_EQ(NameOf(list.GetLevelConfigNormaly(3)), "D3");
    EXPECT_EQ(NameOf(list.GetLevelConfigNormaly(5)), "D6");
    // 23 usable designs: level 24 wraps to the twentieth usable one, D21.
    EXPECT_EQ(NameOf(list.GetLevelConfigNormaly(24)), "D21");

    // The list itself is unchanged. With 25 usable designs level 24 no longer wraps and plays D23.
    game().isHaveWaterModeLevel = true;
    EXPECT_EQ(NameOf(list.GetLevelConfigNormaly(3)), "D2");
    EXPECT_EQ(NameOf(list.GetLevelConfigNormaly(24)), "D23");
}

TEST_F(LevelList, TooFewUsableDesignsOrALevelBelowOneIsRefused) {
    // Nineteen designs serve levels 1 to 19. Level 20 would have to replay from the twentieth
    // design, which does not exist.
    const ListLevelConfig list = MakeList(19);
    EXPECT_EQ(NameOf(list.GetLevelConfigNormaly(19)), "D18");
    EXPECT_THROW(list.GetLevelConfigNormaly(20), std::logic_error);
    EXPECT_THROW(list.GetLevelConfigNormaly(0), std::out_of_range);
    EXPECT_THROW(ListLevelConfig{}.GetLevelConfigNormaly(1), std::logic_error);
}

TEST_F(LevelList, ThePipeTableOfTheDifficultyVersionChoosesFirst) {
    // Pipe counts 3, 4, 5, ...; the table plays the 10-pipe designs from level 1 on.
    ListLevelConfig list = MakeList(30, [](int i) { return 3 + i; });
    LevelDesignTotalPipeConfig table;
    // Pipe count is 3 plus the index, so the range 10 to 11 admits D7 and D8. Levels 1, 2 and 3
    // then alternate D7, D8, D7.
    table.listInfo.push_back({.levelStart = 1, .minPipe = 10, .maxPipe = 11});
    list.listLevelDesignTotalPipeConfig.push_back(table);

    ASSERT_EQ(list.GetLevelDesignTotalPipeConfig(), &list.listLevelDesignTotalPipeConfig[0]);
    EXPECT_EQ(NameOf(list.GetLevelConfig(1)), "D7");
    EXPECT_EQ(NameOf(list.GetLevelConfig(2)), "D8");
    EXPECT_EQ(NameOf(list.GetLevelConfig(3)), "D7");
    EXPECT_EQ(list.GetLevel(2).name, "D8");

    // A version beyond the tables falls back to the plain lookup, so level 3 is D2 again. Version
    // 0 further down is refused with an exception instead.
    game().levelDifficultyVer = 2; // no table for this version
    EXPECT_EQ(list.GetLevelDesignTotalPipeConfig(), nullptr);
    EXPECT_EQ(NameOf(list.GetLevelConfig(3)), "D2");

    game().levelDifficultyVer = 0;
    EXPECT_THROW(list.GetLevelConfig(1), std::logic_error);
}

TEST_F(LevelList, ByTotalPipeIncludesBothBounds) {
    // For 5 to 7 the matches are D1 with 5, D2 with 7 and D3 with 5. They stay in list order, and
    // designs with equal counts are all kept.
    const int pipes[] = {3, 5, 7, 5, 8};
    const ListLevelConfig list = MakeList(5, [&](int i) { return pipes[i]; });
    std::vector<std::string> names;
    for (const LevelConfig* config : list.GetLevelConfigByTotalPipe(5, 7))
        names.push_back(NameOf(*config));
    EXPECT_EQ(names, (std::vector<std::string>{"D1", "D2", "D3"}));
}

TEST_F(LevelList, MaxStepsRiseWithTheDifficultyVersion) {
    // The rise depends on minMove as a share of the steps. In version 6, 5 of 10 doubles the limit
    // to 20, while 4 of 10 gives one and a half times, 15. For 7 steps and minMove 3 that is 10.5,
    // which becomes 11.
    const struct {
        int steps, minMove, version, expected;
    } cases[] = {
        {10, 5, 6, 20},
        {10, 5, 2, 15},
        {10, 5, 1, 10},
        {10, 4, 6, 15},
        {10, 4, 2, 10},
        {7, 4, 6, 14},
        {7, 3, 6, 11},
        // A design without a limit divides by zero in floating point, not in integers.
        {0, 3, 6, 0},
    };
    for (const auto& c : cases) {
        auto design = Testing::PipeDesign("D", 3, GameModesEnum::LimitedSteps);
        // PipeDesign hands out a const design, so the step limit is set on a copy.
        auto writable = std::make_shared<LevelScriptableObject>(*design);
        writable->LevelFeatures.StepsNum = c.steps;
        LevelConfig config = Testing::EntryFor(writable);
        config.minMove = c.minMove;
        game().levelDifficultyVer = c.version;
        EXPECT_EQ(config.GetMaxStepsMove(), c.expected)
            << "steps " << c.steps << ", minMove " << c.minMove << ", version " << c.version;
    }
}

TEST_F(LevelList, RotationVariantOfTheVersionOrTheDefault) {
    LevelConfig config;
    config.listRotateConfig = {{{0, 0, 0}, false}, {{0, 180, 0}, true}};
    // Versions count from 1, so version 2 reads index 1. Versions 3 and 0 have no variant here and
    // get the first one.
    const struct {
        int version;
        float y;
        bool isRotate;
    } cases[] = {{1, 0, false}, {2, 180, true}, {3, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        game().levelRotateVer = c.version;
        EXPECT_EQ(config.Rotation().y, c.y) << "version " << c.version;
        EXPECT_EQ(config.IsRotate(), c.isRotate) << "version " << c.version;
    }
    EXPECT_THROW(LevelConfig{}.GetLevelRotateConfig(), std::logic_error);
}

TEST_F(LevelList, DesignTimeRotationEditsPadAndOverwriteTheChosenVariant) {
    ListLevelConfig list = MakeList(2);
    list.listLevelConfig[0].listRotateConfig[0] = {{0, 270, 0}, true};
    // Version 3 needs three variants but the entry has one, so padding repeats its 270 degrees and
    // its flag up to index 2.
    game().levelRotateVer = 3;
    list.CheckAddRotateConfig();
    EXPECT_TRUE(list.IsDirty());
    ASSERT_EQ(list.listLevelConfig[0].listRotateConfig.size(), 3u);
    EXPECT_EQ(list.listLevelConfig[0].listRotateConfig[2].rotation.y, 270.0f);
    EXPECT_TRUE(list.listLevelConfig[0].listRotateConfig[2].isRotate);

    list.listLevelConfig[0].SetRotateConfig({0, 90, 0}, false);
    EXPECT_EQ(list.listLevelConfig[0].listRotateConfig[2].rotation.y, 90.0f);
    EXPECT_EQ(list.listLevelConfig[0].listRotateConfig[0].rotation.y, 270.0f);

    // One of the earlier variants goes, so the edited 90 degrees moves from index 2 to index 1.
    list.RemoveRotate();
    EXPECT_EQ(list.listLevelConfig[0].listRotateConfig.size(), 2u);
    EXPECT_EQ(list.listLevelConfig[0].listRotateConfig[1].rotation.y, 90.0f);
}

TEST_F(LevelList, SetRotateLevelStoresTheBoardRotationInTheLevelsEntryOnlyWhenItDiffers) {
    ListLevelConfig list = MakeList(25);
    game().levelRotateVer = 2;
    // Level 22 replays entry 21.
    EXPECT_TRUE(list.SetRotateLevel(22, {0, 180, 0}));
    EXPECT_TRUE(list.IsDirty());
    // Storing a rotation pads the whole list to two variants, not just the entry of the level.
    for (const LevelConfig& entry : list.listLevelConfig)
        EXPECT_EQ(entry.listRotateConfig.size(), 2u);
    const auto& variants = list.listLevelConfig[21].listRotateConfig;
    EXPECT_EQ(variants[1].rotation.y, 180.0f);
    EXPECT_TRUE(variants[1].isRotate);
    EXPECT_EQ(variants[0].rotation.y, 0.0f);
    // The nearest float to this angle is one step above 180, so the comparison has to allow a
    // small tolerance and report no change.
    EXPECT_FALSE(list.SetRotateLevel(22, {0, 180.00001f, 0}));
}

// The designers' reports, each one log entry at error level.
TEST_F(LevelList, DesignReportsListWeirdTeeAndCountLines) {
    const auto design = [](const std::string& name, std::vector<std::pair<ShapeTypeEnum, LinkTypeEnum>> cells,
                           int steps) {
        auto d = std::make_shared<LevelScriptableObject>();
        d->name = name;
        d->Cols = static_cast<int>(cells.size());
        d->Rows = 1;
        d->LevelFeatures.StepsNum = steps;
        for (std::size_t x = 0; x < cells.size(); ++x) {
            ScriptableObjStruct cell;
            cell.Position = {static_cast<float>(x), 0.0f, 0.0f};
            cell.ShapeType = cells[x].first;
            cell.LinkType = cells[x].second;
            d->LevelGrid.push_back(cell);
        }
        return Testing::EntryFor(d);
    };
    using S = ShapeTypeEnum;
    using L = LinkTypeEnum;
    ListLevelConfig list;
    // "TwoIn" has two sources and "Tees" two finishes, so both count as weird. The empty cell in
    // "Plain" must not add to its grid count of 2.
    list.listLevelConfig = {
        design("Plain", {{S::Straight, L::In}, {S::Empty, L::Regular}, {S::Straight, L::Out}}, 4),
        design("TwoIn", {{S::Straight, L::In}, {S::Tee, L::In}, {S::Straight, L::Out}}, 0),
        design("Tees",
               {{S::Tee, L::In}, {S::TeeFixed, L::Regular}, {S::Corner, L::Out}, {S::Straight, L::Out}}, 12),
    };
    std::vector<std::pair<Platform::LogType, std::string>> lines;
    // A silent sink keeps the expected error entries out of the test output, while the listener
    // still records them.
    Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
    const int listener = Platform::Debug::AddListener(
        [&](Platform::LogType type, const std::string& message) { lines.emplace_back(type, message); });
    list.FindWeirdLevel();
    list.FindTeeLevel();
    list.GetGridNumber();
    list.GetTeeGridCount();
    list.LogMaxMove();
    // The listener captures the local `lines`, so it must be gone before the test ends.
    Platform::Debug::RemoveListener(listener);
    Platform::Debug::ResetSink();
    // The first report logs two entries, one per weird design, and the other four log one each.
    // Next come the levels with tees (2 and 3), the distinct grid counts, then tees and step
    // limits per design.
    const std::vector<std::string> expected = {"TwoIn",        "Tees",      "2 - 3 - ",
                                               "2 - 3 - 4 - ", "0\n1\n2\n", "4\n0\n12\n"};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, Platform::LogType::Error) << i;
        EXPECT_EQ(lines[i].second, expected[i]) << i;
    }
}

} // namespace
} // namespace Kelvo
