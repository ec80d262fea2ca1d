/*
 * Turns the player's stored A/B group into settings on the game record. At start the launch groups
 * go into the plain store, then one test is picked: the one forced in the secure store or, failing
 * that, the last in the list that has a value. Applying it replays the outcomes of older tests
 * over the record and then, unless a later override date settles it, the player's own group. The
 * configured test list and the table of rows are matched by index, so both must have the same
 * length and order. Two debug dropdowns lead back into the same apply step.
 */
#include "services/abtest/ABTestController.h"

#include "debug/DebugDropdowns.h"
#include "framework/EventController.h"
#include "framework/EventList.h"
#include "puzzle/Game.h"
#include "services/ServicesController.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

namespace Kelvo {
using Platform::Debug;

namespace {

// The whole tail after the last separator must be a number: "Reskin_20210714" with '_' gives
// 20210714, while a missing separator, an empty tail, "12a" or a value too large for int gives 0.
int TrailingNumber(std::string_view text, char separator) {
    const auto at = text.rfind(separator);
    if (at == std::string_view::npos)
        return 0;
    const std::string_view digits = text.substr(at + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

// Dates that settle every older test: a player whose newest test is at or before one of them gets
// the outcome of every test up to it, and the own group only in the test of that date.
struct OverrideRow {
    // Same yyyyMMdd form as the test dates, so comparing the integers compares the days.
    int date;
    std::function<bool(int date, int version)> condition; // empty: always overrides
};

const std::vector<OverrideRow>& OverrideTable() {
    static const std::vector<OverrideRow> rows{{20210718, nullptr}};
    return rows;
}

// A version counted from the stored group. A damaged store can hold any group; versions below 1 do
// not exist and would stop every level build, and the sum must not overflow.
int VersionFromGroup(int group, int offset) {
    // The addition is done in 64 bits before clamping: group 2 with offset 3 gives 5, and group -7
    // with offset 3 gives -4, raised to 1.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{group} + offset, 1, INT_MAX));
}
} // namespace

// One row per configured test, in list order: its date, the outcome left once the test is over,
// and the settings for a given group. An outcome may be empty and is then skipped; a variant is
// called without a check, so each row needs one. A new test needs a row here and a config entry at
// the same index.
const std::vector<ABTestController::TestRow>& ABTestController::Table() {
    static const std::vector<TestRow> rows{
        {20210608, [](Kelvo::Game&) {}, [](Kelvo::Game&, int) {}},
        {20210615, [](Kelvo::Game& g) { g.waterSpeed = 3.0f; },
         [](Kelvo::Game& g, int v) { g.waterSpeed = v == 1 ? 3.0f : 1.0f; }},
        {20210618, [](Kelvo::Game& g) { g.isHaveHint = true; },
         [](Kelvo::Game& g, int v) { g.isHaveHint = v == 1; }},
        {20210622, [](Kelvo::Game& g) { g.isHavePopupRating = true; },
         [](Kelvo::Game& g, int v) {
             g.isHaveReskin = v == 1;
             g.isHavePopupRating = true;
         }},
        {20210624, [](Kelvo::Game& g) { g.levelDifficultyVer = 2; },
         [](Kelvo::Game& g, int v) { g.levelDifficultyVer = v == 1 ? 2 : 1; }},
        {20210628, [](Kelvo::Game& g) { g.levelDifficultyVer = 2; },
         [](Kelvo::Game& g, int v) {
             // Groups 0, 1 and 2 give difficulty versions 2, 3 and 4.
             g.levelDifficultyVer = VersionFromGroup(v, 2);
             g.isFreeMove = v == 2;
         }},
        {20210701, [](Kelvo::Game&) {},
         [](Kelvo::Game& g, int v) {
             g.isHaveAnimEnding = v == 1;
             g.isHaveReskin = v == 2;
         }},
        {20210705,
         [](Kelvo::Game& g) {
             g.levelDifficultyVer = 4;
             g.isFreeMove = true;
         },
         [](Kelvo::Game& g, int v) {
             switch (v) {
             case 0:
                 g.levelDifficultyVer = 2;
                 g.isFreeMove = true;
                 break;
             case 1:
                 g.levelDifficultyVer = 3;
                 g.isFreeMove = true;
                 break;
             case 2:
                 g.levelDifficultyVer = 6;
                 g.isFreeMove = false;
                 break;
             // Takes group 3 and also stray stored values such as -1, so both fields are set
             // whatever the store holds.
             default:
                 g.levelDifficultyVer = 2;
                 g.isFreeMove = false;
                 break;
             }
         }},
        {20210708,
         [](Kelvo::Game& g) {
             g.isHaveReskin = true;
             g.reskinVer = 3;
         },
         [](Kelvo::Game& g, int v) {
             g.levelIntro = v == 1 ? LevelIntroType::FadeInCloud : LevelIntroType::None;
             g.isHaveReskin = v == 2;
         }},
        {20210714,
         [](Kelvo::Game& g) {
             g.reskinVer = 5;
             g.isCreateBgLongPipe = true;
         },
         [](Kelvo::Game& g, int v) {
             // Groups 0, 1 and 2 give reskin versions 3, 4 and 5; the outcome above equals group
             // 2.
             g.reskinVer = VersionFromGroup(v, 3);
             g.isCreateBgLongPipe = v > 0;
             g.isUseOneBg = v == 1;
         }},
        {20210718,
         [](Kelvo::Game& g) {
             g.levelIntro = LevelIntroType::None;
             g.isHaveAnimEnding = false;
             g.isUseOneBg = false;
         },
         [](Kelvo::Game& g, int) {
             g.levelIntro = LevelIntroType::None;
             g.isHaveAnimEnding = false;
             g.isUseOneBg = false;
         }},
        {20210720, [](Kelvo::Game& g) { g.isHaveNotification = true; },
         [](Kelvo::Game& g, int v) {
             g.isHaveWaterWave = v == 1;
             g.isHaveWaterFoam = v == 1;
             g.isHaveNotification = v == 2;
             // Groups other than 3 restate 4, the value the 20210705 outcome has already left.
             g.levelDifficultyVer = v == 3 ? 8 : 4;
         }},
        {20210727, nullptr,
         [](Kelvo::Game& g, int v) {
             // With no outcome yet, this row changes the record only through its variant.
             g.levelRotateVer = v == 1 ? 2 : 1;
             g.hintVer = v == 2 ? 3 : 1;
             g.fixedPipeVer = v == 3 ? 2 : 1;
         }},
    };
    return rows;
}

// Returns the latest override date at or after the given date, or -1 if there is none: 20210622
// gives 20210718, 20210718 gives itself and 20210720 gives -1.
int ABTestController::OverrideDate(int date, int version) {
    int found = -1;
    for (const OverrideRow& row : OverrideTable())
        if (row.date >= date && (!row.condition || !row.condition(date, version)) && row.date > found)
            found = row.date;
    return found;
}

int ABTestController::DateOf(std::string_view keyName) {
    return TrailingNumber(keyName, '_');
}

int ABTestController::VersionOf(std::string_view groupName) {
    return TrailingNumber(groupName, 'v');
}

// Refers to the hub's own list and does not check for a null hub, so callers make sure of the hub
// first.
std::vector<ABTestConfig>& ABTestController::Tests() {
    return Services()->config.abTestConfigs;
}

void ABTestController::LocateController() {
    Controllers::Add(this);
}

bool ABTestController::IsActive() const {
    return gameObject()->activeSelf();
}

void ABTestController::OnEventRaise(std::string_view, const EventParam&) {
    // "NONE" and every other event: nothing to do.
}

void ABTestController::BehaviourStart() {
    ServicesController* services = Services();
    if (!services) {
        Debug::LogError("No service hub: the A/B tests are not applied");
        return;
    }
    // Must come before the set-up below, which looks for stored groups to choose the test.
    for (const auto& [key, group] : launchGroups)
        services->DataNormal().SetInt(key, group);
    SetUpAbTests();
}

void ABTestController::SetUpAbTests() {
    ServicesController* services = Services();
    const std::vector<ABTestConfig>& tests = Tests();
    // Later entries overwrite earlier ones, so list order decides here, not the date in the key.
    int last = -1;
    for (std::size_t i = 0; i < tests.size(); ++i)
        if (services->ABTest().HasValue(tests[i].KeyName))
            last = static_cast<int>(i);
    // A stored key that matches no configured test leaves the forced index at -1, and the normal
    // choice applies.
    const std::string forceKey = services->DataSecure().GetString(FORCE_SET_AB, std::string(NO_FORCE_SET));
    int forced = -1;
    for (std::size_t i = 0; i < tests.size(); ++i)
        if (tests[i].KeyName == forceKey)
            forced = static_cast<int>(i);
    const int index = forced >= 0 ? forced : last;
    if (index < 0) {
        Debug::LogError("No AB Test");
        return;
    }

    DebugDropdown configs{kConfigDropdown, {}, index, nullptr};
    for (const auto& test : tests)
        configs.options.push_back(test.KeyName);
    // The dropdown keeps this action after the method returns, so it holds a Ref and tests it on
    // each call instead of capturing a bare pointer.
    const Ref<ABTestController> self(this);
    configs.action = [self](int k) {
        if (!self || !self->Services())
            return;
        ServicesController* hub = self->Services();
        const auto& list = self->Tests();
        if (k < 0 || k >= static_cast<int>(list.size()))
            return;
        // Saved by key rather than index, so the choice survives a restart and a reordered list.
        hub->DataSecure().SetString(FORCE_SET_AB, list[static_cast<std::size_t>(k)].KeyName);
        hub->DataSecure().Save();
        // A fresh Game in place: components hold the record by address.
        *self->Game() = Kelvo::Game{};
        self->ApplyAbTest(k);
    };
    DebugDropdowns::Add(std::move(configs));

    ApplyAbTest(index);
}

void ABTestController::ApplyAbTest(int abIndex) {
    ServicesController* services = Services();
    const std::vector<ABTestConfig>& tests = Tests();
    if (abIndex < 0 || abIndex >= static_cast<int>(tests.size())) {
        Debug::LogError("ApplyAbTest found no AB test");
        return;
    }
    const ABTestConfig& test = tests[static_cast<std::size_t>(abIndex)];
    const int v = services->ABTest().GetValue(test.KeyName, 0);
    // A stored group outside the list (a negative one is kept as it is) has no name and no version.
    const bool named = v >= 0 && v < static_cast<int>(test.ListEventsAB.size());
    const std::string group = named ? test.ListEventsAB[static_cast<std::size_t>(v)] : std::string();

    std::vector<ABTestDate> dates;
    dates.reserve(tests.size());
    for (const auto& t : tests)
        dates.push_back({&t, DateOf(t.KeyName), 0});
    ABTestDate& cur = dates[static_cast<std::size_t>(abIndex)];
    // Writes through the reference into the dates list; a group without a name gives version 0.
    cur.version = VersionOf(group);

    const auto& table = Table();
    // Checked before the record is touched, because the loop below uses one index for both lists.
    if (table.size() != tests.size()) {
        Debug::LogError("List Update AB Action Not Equal List AB Test");
        return;
    }
    const int overrideDate = OverrideDate(cur.date, cur.version);
    Kelvo::Game& game = *Game();
    // Row order matters, since later outcomes overwrite earlier ones: reskin version 3 from
    // 20210708 becomes 5 at 20210714. For a current test of 20210622 the override date is
    // 20210718, so outcomes up to that day run, later ones included. For 20210720 there is no
    // override and just the older outcomes run.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!table[i].result)
            continue;
        if ((overrideDate >= 0 && dates[i].date <= overrideDate) || dates[i].date < cur.date)
            table[i].result(game);
    }
    // Without an override the date is -1 and the variant runs. A test of 20210622 stops here, as
    // 20210718 has settled it, while the test of 20210718 itself still gets its variant.
    if (cur.date >= overrideDate)
        table[static_cast<std::size_t>(abIndex)].variant(game, v);

    // Set after the rows, so these three values hold whichever test or group is current.
    game.timeDelayFullAds = 30.0f;
    game.isHaveMoveModeLevel = true;
    game.hintVersionType = HintVersion::WCF;

    const Ref<ABTestController> self(this);
    DebugDropdown versions{kVersionDropdown, test.ListEventsAB, v, nullptr};
    // The key is copied because the action outlives this call and its reference into the config
    // list.
    const std::string key = test.KeyName;
    versions.action = [self, key, abIndex](int w) {
        if (!self || !self->Services())
            return;
        self->Services()->DataNormal().SetInt(key, w);
        self->Services()->DataNormal().Save();
        self->ApplyAbTest(abIndex);
        // Raised after the new group is applied, so listeners find the updated record.
        EventController::RaiseEvent(EventList::GamePlay::RESET_CONFIG);
    };
    DebugDropdowns::Add(std::move(versions));

    game.abVersion = cur.version;
}

} // namespace Kelvo
