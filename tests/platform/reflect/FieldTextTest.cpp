/*
 * Checks that a game's fields can be set from text by name and listed back with their kind and
 * value.
 */
#include "platform/reflect/FieldText.h"
#include "puzzle/Game.h"

#include <gtest/gtest.h>

using namespace Kelvo;
using namespace Kelvo::Platform;

TEST(FieldText, SetsGameSwitchesByNameAndType) {
    Game game;
    struct Case {
        const char* name;
        const char* value;
        bool ok;
    };
    const Case cases[] = {
        {"isAutoLevel", "true", true},   {"levelDifficultyVer", "6", true},
        {"waterSpeed", "3", true},       {"hintVersionType", "1", true},
        {"isAutoLevel", "maybe", false}, {"levelDifficultyVer", "6x", false},
        {"noSuchSwitch", "1", false},
    };
    // SetFieldFromText returns an empty string on success and an error text otherwise, so
    // emptiness is what gets compared with ok.
    for (const auto& c : cases)
        EXPECT_EQ(SetFieldFromText(game, c.name, c.value).empty(), c.ok) << c.name << "=" << c.value;
    EXPECT_TRUE(game.isAutoLevel);
    // Still 6 after the rejected "6x": a failed parse must leave the earlier value alone, just as
    // "maybe" left isAutoLevel true.
    EXPECT_EQ(game.levelDifficultyVer, 6);
    EXPECT_FLOAT_EQ(game.waterSpeed, 3.0f);
    EXPECT_EQ(game.hintVersionType, HintVersion::WCF);
    EXPECT_NE(SetFieldFromText(game, "levelDifficultyVer", "x").find("levelDifficultyVer"),
              std::string::npos);
}

TEST(FieldText, ListsEveryFieldWithItsKindAndValue) {
    Game game;
    const auto fields = ListFields(game);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front().name, "isDebugReset");
    EXPECT_EQ(fields.front().kind, FieldKind::Bool);
    bool sawSpeed = false;
    for (const auto& f : fields)
        if (f.name == "waterSpeed") {
            sawSpeed = true;
            EXPECT_EQ(f.kind, FieldKind::Float);
            // A speed nobody has set is one, written without trailing decimals.
            EXPECT_EQ(f.value, "1");
        }
    EXPECT_TRUE(sawSpeed);
}
