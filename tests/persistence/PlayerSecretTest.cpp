/*
 * Checks the rules that the player record itself carries: when the rating popup is offered, how
 * far the level can climb, and how the last play time is written and read as local time text. The
 * tests work on fresh records in memory, with no storage involved. Where the current time matters,
 * they read the clock before and after the call and expect the result in between.
 */
#include "persistence/PlayerSecret.h"

#include <gtest/gtest.h>

namespace Kelvo {
namespace {
using Clock = std::chrono::system_clock;

TEST(PlayerSecret, RatingPopupIsOfferedAtLevels20To60OnceEachUntilAnswered) {
    struct Case {
        int level;
        bool clicked;
        // Null stands for a list that was null in the record. The check turns it into an empty
        // list even if it declines, as the null case at level 21 shows.
        std::optional<std::vector<int>> shown;
        bool first;  // answer of the first check
        bool second; // answer of a second check at the same level
        std::vector<int> shownAfter;
    };
    const Case cases[] = {
        {20, false, std::vector<int>{}, true, false, {20}},
        {40, false, std::vector<int>{20}, true, false, {20, 40}},
        {60, false, std::vector<int>{20, 40}, true, false, {20, 40, 60}},
        {40, false, std::vector<int>{40}, false, false, {40}},
        {19, false, std::vector<int>{}, false, false, {}},
        {21, false, std::vector<int>{}, false, false, {}},
        {61, false, std::vector<int>{}, false, false, {}},
        {80, false, std::vector<int>{}, false, false, {}},
        {100, false, std::vector<int>{}, false, false, {}},
        {20, true, std::vector<int>{}, false, false, {}},
        {20, false, std::nullopt, true, false, {20}},
        {21, false, std::nullopt, false, false, {}},
        {20, true, std::nullopt, false, false, {}},
    };
    for (const auto& c : cases) {
        PlayerSecret player;
        player.level = c.level;
        player.isClickedRate = c.clicked;
        player.listLevelShowHint = c.shown;
        // The check is not a pure query: a true answer adds the level to the list, so the second
        // call at 20 is false.
        EXPECT_EQ(player.IsShowPopupRating(), c.first) << "level " << c.level;
        EXPECT_EQ(player.IsShowPopupRating(), c.second) << "level " << c.level;
        EXPECT_EQ(player.listLevelShowHint, c.shownAfter) << "level " << c.level;
        EXPECT_EQ(player.GetShowPopupRatingCount(), static_cast<int>(c.shownAfter.size()));
    }
}

TEST(PlayerSecret, LastPlayTimeIsLocalTimeInMonthDayYearForm) {
    PlayerSecret player;
    // The text holds whole seconds, so a save at 10:00:00.7 reads back as 10:00:00, which would be
    // earlier than an unrounded start.
    const auto before = std::chrono::floor<std::chrono::seconds>(Clock::now());
    player.SaveLastPlayTime();
    const auto after = Clock::now();
    ASSERT_TRUE(player.lastPlayTime);
    const auto parsed = ParseLocalDateTime(*player.lastPlayTime);
    ASSERT_TRUE(parsed) << *player.lastPlayTime;
    EXPECT_GE(*parsed, before);
    EXPECT_LE(*parsed, after);
    EXPECT_EQ(player.GetLastPlayDateTime(), *parsed);

    // The last two texts are the outer limits of the accepted years, 1700 and 2200.
    for (const char* text : {"02/29/2024 13:05:09", "12/31/1999 23:59:59", "01/01/2030 00:00:00",
                             "01/01/1700 00:00:00", "12/31/2200 23:59:59"}) {
        player.lastPlayTime = text;
        EXPECT_EQ(FormatLocalDateTime(player.GetLastPlayDateTime()), text);
    }
}

TEST(PlayerSecret, TheLevelStopsAtItsMaximum) {
    PlayerSecret player;
    player.level = PlayerSecret::kMaxLevel - 1;
    player.AddLevel();
    // The first call reaches the maximum and the second has to leave it there.
    player.AddLevel();
    EXPECT_EQ(player.level, PlayerSecret::kMaxLevel);
}

TEST(PlayerSecret, UnreadableLastPlayTimeMeansNow) {
    // The form is strict: two-digit parts, no trailing blank, no T, and real calendar dates, so
    // 02/29 fails in 2023 but not in 2024. A clock counting 64-bit nanoseconds from 1970 reaches
    // roughly from September 1677 to April 2262, so dates beyond that cannot be represented and
    // fall back as well.
    const std::optional<std::string> cases[] = {
        std::nullopt,
        "",
        "garbage",
        "2024-02-29 13:05:09",
        "13/01/2024 10:00:00",
        "02/30/2023 10:00:00",
        "02/29/2023 10:00:00",
        "01/01/2024 24:00:00",
        "01/01/2024 10:00:60",
        "1/2/2024 10:00:00",
        "01/02/2024 10:00:00 ",
        "01/02/2024 10:00:0x",
        "01/02/2024T10:00:00",
        "01/01/0001 00:00:00", // beyond what the clock can count
        "12/31/9999 23:59:59",
        "12/31/1677 23:59:59",
        "09/21/1677 00:12:44",
        "04/11/2262 23:47:16",
        "01/01/2263 00:00:00",
        "12/31/1699 23:59:59", // within the clock's reach, outside the years a record may hold
        "01/01/2201 00:00:00",
    };
    for (const auto& text : cases) {
        PlayerSecret player;
        player.lastPlayTime = text;
        const auto before = Clock::now();
        const auto read = player.GetLastPlayDateTime();
        EXPECT_GE(read, before) << text.value_or("<null>");
        EXPECT_LE(read, Clock::now()) << text.value_or("<null>");
    }
}

} // namespace
} // namespace Kelvo
