// The next generated level made ahead on a worker: the same level the start would make, handed over
// only for the inputs it was made from.
#include "generation/PreparedLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

// An 8 by 8 footprint: the source at the top left, the finish at the top right.
std::shared_ptr<const LevelScriptableObject> Square(const std::string& name) {
    // Each call makes a new object, so two calls give designs with equal contents but different
    // addresses, which a test below relies on.
    auto d = std::make_shared<LevelScriptableObject>();
    d->name = name;
    d->Rows = 8;
    d->Cols = 8;
    for (int z = 0; z < 8; ++z)
        for (int x = 0; x < 8; ++x) {
            ScriptableObjStruct cell;
            cell.Position = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
            cell.ShapeType = ShapeTypeEnum::Straight;
            if (z == 7 && (x == 0 || x == 7)) {
                cell.LinkType = x == 0 ? LinkTypeEnum::In : LinkTypeEnum::Out;
                cell.Rotation = {0.0f, 90.0f, 0.0f};
            }
            d->LevelGrid.push_back(cell);
        }
    return d;
}

// isRenewLevel stays false because a level with a fresh seed is not prepared. The config keeps its
// defaults, and tests that need another tile table change it afterwards.
PreparedLevel::Inputs Inputs(std::shared_ptr<const LevelScriptableObject> design, int level,
                             bool singlePath) {
    PreparedLevel::Inputs in;
    in.design = std::move(design);
    in.level = level;
    in.settings.isRenewLevel = false;
    in.settings.isSinglePath = singlePath;
    in.settings.minPathRatio = 0.35f;
    in.settings.shuffleRatio = 0.6f;
    return in;
}

// The order of the cells counts as well as their values. A difference in size leaves this helper
// before b is indexed past its end, but the calling test goes on.
void ExpectSameCells(const std::vector<ScriptableObjStruct>& a, const std::vector<ScriptableObjStruct>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Position, b[i].Position) << i;
        EXPECT_EQ(a[i].Rotation, b[i].Rotation) << i;
        EXPECT_EQ(a[i].ShapeType, b[i].ShapeType) << i;
        EXPECT_EQ(a[i].LinkType, b[i].LinkType) << i;
    }
}

TEST(PreparedLevel, TheLevelMadeAheadIsTheOneMadeAtStart) {
    const auto design = Square("Square");
    for (const int level : {1, 7, 42, 256})
        for (const bool single : {true, false}) {
            SCOPED_TRACE(std::to_string(level) + (single ? " single" : " double"));
            const PreparedLevel::Inputs in = Inputs(design, level, single);
            PreparedLevel prepared;
            prepared.Prepare(in);
            ASSERT_TRUE(prepared.IsPrepared());
            // The result is an optional within an optional: the outer one tells whether the
            // prepared inputs matched, the inner one whether the generator could make a level from
            // them.
            auto ahead = prepared.Take(in);
            // Taking hands the level over and leaves nothing prepared.
            EXPECT_FALSE(prepared.IsPrepared());
            RandomLevelMaker maker;
            const auto atStart = maker.MakeRandomLevel(*design, level, in.settings, in.config);
            ASSERT_TRUE(ahead.has_value());
            ASSERT_EQ(ahead->has_value(), atStart.has_value());
            // When both sides made no level they agree, and there are no cells to compare.
            if (!atStart)
                continue;
            ExpectSameCells((*ahead)->randomLevelSolution, atStart->randomLevelSolution);
            ExpectSameCells((*ahead)->randomLevelData, atStart->randomLevelData);
            EXPECT_EQ((*ahead)->randomLevelMinMove, atStart->randomLevelMinMove);
        }
}

TEST(PreparedLevel, OtherInputsFindNothingAndDropWhatWasMade) {
    const auto design = Square("Square");
    const PreparedLevel::Inputs made = Inputs(design, 12, false);
    struct Case {
        const char* name;
        PreparedLevel::Inputs wanted;
    };
    // Each case differs from made in one input. The third has the same contents in another object,
    // so designs are matched by identity and not by value.
    std::vector<Case> cases{{"another level", Inputs(design, 13, false)},
                            {"other settings", Inputs(design, 12, true)},
                            {"an equal design that is another", Inputs(Square("Square"), 12, false)}};
    PreparedLevel::Inputs config = made;
    // One missing row is enough to make the config a different one.
    config.config.listConvert.pop_back();
    cases.push_back({"another tile table", config});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedLevel prepared;
        prepared.Prepare(made);
        EXPECT_FALSE(prepared.Take(c.wanted).has_value());
        EXPECT_FALSE(prepared.IsPrepared());
        // The failed Take has already dropped the level, so even the right inputs come too late.
        EXPECT_FALSE(prepared.Take(made).has_value());
    }
    // A fresh random seed cannot be made ahead.
    PreparedLevel renewed;
    PreparedLevel::Inputs renew = made;
    renew.settings.isRenewLevel = true;
    renewed.Prepare(renew);
    EXPECT_FALSE(renewed.IsPrepared());
}

TEST(PreparedLevel, TheGeneratorsMessagesAreWrittenWhenTheLevelIsTaken) {
    // Without table rows every cell asks for a missing key, which the generator logs.
    PreparedLevel::Inputs in = Inputs(Square("Square"), 3, true);
    in.config.listConvert.clear();
    std::vector<std::string> heard;
    // The listener writes to heard by reference, so it has to be removed before heard goes out of
    // scope.
    const int h = Platform::Debug::AddListener(
        [&](Platform::LogType, const std::string& message) { heard.push_back(message); });
    // An empty sink keeps the expected messages out of the test output, while the listener still
    // hears them.
    Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
    PreparedLevel prepared;
    prepared.Prepare(in);
    // Messages of a level that is dropped must not be heard, neither now nor with the next one.
    prepared.Drop();
    EXPECT_TRUE(heard.empty());
    prepared.Prepare(in);
    (void)prepared.Take(in);
    // Copied before clearing, so that the direct run below fills heard with its own messages
    // alone.
    const std::vector<std::string> ahead = heard;
    heard.clear();
    RandomLevelMaker maker;
    (void)maker.MakeRandomLevel(*in.design, in.level, in.settings, in.config);
    Platform::Debug::RemoveListener(h);
    Platform::Debug::ResetSink();
    // Two empty lists would be equal as well, so the comparison needs at least one message to mean
    // anything.
    EXPECT_FALSE(ahead.empty());
    EXPECT_EQ(ahead, heard);
}

} // namespace
