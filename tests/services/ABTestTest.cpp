// A/B tests: weighted assignment, the new-install rule, what the controller applies at start for a
// player's newest test, a tester's forced test and group, and version comparison.
#include "ServicesTestSupport.h"

#include "app/ServicesConfigFile.h"
#include "debug/DebugDropdowns.h"
#include "framework/EventList.h"
#include "persistence/JsonFields.h"
#include "puzzle/Game.h"
#include "services/ServicesConfigCheck.h"
#include "services/abtest/ABTestController.h"
#include "services/abtest/CompareVersion.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <stdexcept>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

// Builds an active test with one group per ratio, so both lists have the same length. Ratios {1,
// 1} under the key "old_20210101" give the groups "old_20210101_v0" and "old_20210101_v1".
ABTestConfig OneTest(std::string key, std::vector<int> ratios, bool onlyNewInstall = false) {
    ABTestConfig test;
    test.KeyName = std::move(key);
    test.IsActive = true;
    test.IsOnlyNewInstall = onlyNewInstall;
    for (std::size_t i = 0; i < ratios.size(); ++i)
        test.ListEventsAB.push_back(test.KeyName + "_v" + std::to_string(i));
    // Moved only after the loop, which still needs the size of the list.
    test.ListRandomRatio = std::move(ratios);
    return test;
}

// The shipped configuration; `active` false keeps the hub from assigning anyone, so only the groups
// a test stores decide.
ServicesConfig Shipped(bool active) {
    ServicesConfig config;
    const auto problems = LoadServicesConfig(config);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (auto& test : config.abTestConfigs)
        test.IsActive = active;
    return config;
}

// Turns the whole Game into JSON text, so one comparison covers all the serialized fields and a
// failure prints them readably.
std::string Switches(const Kelvo::Game& game) {
    return JsonFields::ToTree(game).dump();
}

// What every applied test ends with.
Kelvo::Game Always(Kelvo::Game g, int abVersion) {
    // Applied last, on a copy, so these values win over whatever the test itself set; abVersion
    // carries the player's group.
    g.timeDelayFullAds = 30.0f;
    g.isHaveMoveModeLevel = true;
    g.hintVersionType = HintVersion::WCF;
    g.abVersion = abVersion;
    return g;
}

// The settled outcome of every test before 20210720 (rows 0 to 10).
Kelvo::Game SettledTo20210718() {
    // Begins with a new Game, so a field not listed here is expected to keep its default.
    Kelvo::Game g;
    g.waterSpeed = 3.0f;
    g.isHaveHint = true;
    g.isHavePopupRating = true;
    g.levelDifficultyVer = 4;
    g.isFreeMove = true;
    g.isHaveReskin = true;
    g.reskinVer = 5;
    g.isCreateBgLongPipe = true;
    g.levelIntro = LevelIntroType::None;
    g.isHaveAnimEnding = false;
    g.isUseOneBg = false;
    return g;
}

// The drop-down registry is static and outlives a test, so it is cleared on both sides: entries
// left by one test would be found by the next.
class ABTestTest : public ServicesTest {
protected:
    ABTestTest() { DebugDropdowns::Clear(); }
    ~ABTestTest() override { DebugDropdowns::Clear(); }

    // The hub with `config`, and the A/B controller after it, up to its first frame; `groups` are stored
    // before the tests are applied, by key name.
    HubScene LoadWith(ServicesConfig config, std::vector<std::pair<std::string, int>> groups = {}) {
        const HubScene s = Load(
            true, [&](ServicesController& hub) { hub.config = config; },
            [&](Transform* parent) {
                // launchGroups is filled before the first frame runs, because that is when the
                // controller's start steps store the groups and choose a test.
                controller = GameObject::Create("ABTest", parent)->AddComponent<ABTestController>();
                controller->launchGroups = groups;
            });
        engine.Step(kFrame); // the start steps run before the first frame
        return s;
    }

    // Looked up on each call instead of being kept, so the checks read whichever Game the pool
    // holds at that moment.
    Kelvo::Game& game() { return *Pool::Get<Kelvo::Game>(); }

    Ref<ABTestController> controller;
};

// A group's share is its weight over the sum, so {3, 1} gives group 1 a quarter of the players.
// With 4000 draws the standard deviation is below 0.008, which makes the margin of 0.05 more than
// six deviations wide. For {0, 1} both bounds are exactly 1, so a single draw of group 0 fails.
TEST_F(ABTestTest, WeightsShareThePlayersAndAZeroWeightIsNeverDrawn) {
    struct Case {
        std::vector<int> ratios;
        double minShareOfGroupOne, maxShareOfGroupOne;
    };
    for (const Case& c : {Case{{1, 1}, 0.45, 0.55}, Case{{0, 1}, 1.0, 1.0}, Case{{3, 1}, 0.20, 0.30}}) {
        int groupOne = 0;
        constexpr int kPlayers = 4000;
        for (int i = 0; i < kPlayers; ++i)
            groupOne += AnalyticABTestModule::GetRandomIndexByRatioList(c.ratios, 2) == 1 ? 1 : 0;
        const double share = static_cast<double>(groupOne) / kPlayers;
        EXPECT_GE(share, c.minShareOfGroupOne) << ::testing::PrintToString(c.ratios);
        EXPECT_LE(share, c.maxShareOfGroupOne) << ::testing::PrintToString(c.ratios);
    }

    // Through the hub: a zero weight is only warned about, and the player lands in the other group.
    ServicesConfig config;
    config.abTestConfigs = {OneTest("zero_20210101", {0, 1})};
    const HubScene s = LoadWith(config);
    EXPECT_EQ(log.Count("AB ratio = 0: zero_20210101,zero_20210101_v0 (warning)"), 1);
    // The default of -1 is no valid group, so a player without an assignment cannot pass for one
    // in group 0.
    EXPECT_EQ(s.hub->ABTest().GetValue("zero_20210101", -1), 1);
}

// The first run makes the player an existing one. The second adds two tests, one for new installs
// and one for everybody, and only the latter may be assigned, while the group from the first run
// is still there.
TEST_F(ABTestTest, ATestForNewInstallsIsNeverAssignedOnALaterRunEvenWhenAddedLater) {
    ServicesConfig first;
    first.abTestConfigs = {OneTest("old_20210101", {1, 1})};
    LoadWith(first);
    // Ends the run but keeps the stored data, which is why IsNewInstall is false below.
    Restart();

    ServicesConfig later = first;
    later.abTestConfigs.push_back(OneTest("new_installs_20210201", {1, 1}, true));
    later.abTestConfigs.push_back(OneTest("everyone_20210301", {1, 1}));
    const HubScene s = LoadWith(later);
    EXPECT_FALSE(s.hub->IsNewInstall());
    EXPECT_TRUE(s.hub->ABTest().HasValue("old_20210101"));
    EXPECT_FALSE(s.hub->ABTest().HasValue("new_installs_20210201"));
    EXPECT_TRUE(s.hub->ABTest().HasValue("everyone_20210301"));
}

TEST_F(ABTestTest, ANewPlayerIsInEveryShippedTestAndPlaysTheNewestOne) {
    const HubScene s = LoadWith(Shipped(true));
    for (const auto& test : s.hub->config.abTestConfigs)
        EXPECT_TRUE(s.hub->ABTest().HasValue(test.KeyName)) << test.KeyName;
    const int v = s.hub->ABTest().GetValue("AB_Puzzle_20210727", -1);
    // The range is asserted first: -1 would mean that no group was stored, and the test has the
    // groups 0 to 3.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    EXPECT_EQ(game().abVersion, v); // the shipped groups are numbered from 0
    EXPECT_EQ(game().timeDelayFullAds, 30.0f);
    EXPECT_EQ(game().isHaveNotification, true);
    // The drop-down's value is an index into the list of 13 tests, so the newest one is 12.
    EXPECT_EQ(DebugDropdowns::Find(ABTestController::kConfigDropdown)->value, 12);
}

// The newest stored test decides; each case stores only the groups it names.
struct ApplyCase {
    // Left empty for the 20210727 cases, whose names the test builds from their group number.
    const char* name;
    std::vector<std::pair<std::string, int>> groups;
    Kelvo::Game expected;
};

// Group 0 is the baseline, and each other group changes one version: 1 sets levelRotateVer to 2, 2
// sets hintVer to 3, and 3 sets fixedPipeVer to 2.
Kelvo::Game Newest20210727(int v) {
    Kelvo::Game g = SettledTo20210718();
    g.isHaveNotification = true;
    g.levelRotateVer = v == 1 ? 2 : 1;
    g.hintVer = v == 2 ? 3 : 1;
    g.fixedPipeVer = v == 3 ? 2 : 1;
    return Always(g, v);
}

// The expected games are built in layers, as the tests apply: the settled results first, then the
// newest test's own values, then what Always sets.
std::vector<ApplyCase> ApplyCases() {
    std::vector<ApplyCase> cases{
        // Up to 20210718 the settled results apply, not the group-2 variant of 20210705 (difficulty 6,
        // no free moves).
        {"Newest20210705Group2",
         {{"AB_Difficulty_20210705", 2}, {"AB_WaterSpeed_20210615", 0}},
         Always(SettledTo20210718(), 2)},
        // A test on the override date gets its own (group-independent) variant on top.
        {"Newest20210718", {{"AB_Settle_20210718", 1}}, Always(SettledTo20210718(), 1)},
    };
    // 20210720: results of everything older, then the group's water looks and difficulty.
    Kelvo::Game water = SettledTo20210718();
    // Only the values of this newest test are set here; all else comes from the settled results
    // copied above.
    water.isHaveWaterWave = true;
    water.isHaveWaterFoam = true;
    water.isHaveNotification = false;
    water.levelDifficultyVer = 4;
    cases.push_back({"Newest20210720Group1", {{"AB_WaterLook_20210720", 1}}, Always(water, 1)});
    // One case for each of the four groups, 0 to 3.
    for (int v = 0; v < 4; ++v)
        cases.push_back({"", {{"AB_Puzzle_20210727", v}}, Newest20210727(v)});
    return cases;
}

TEST_F(ABTestTest, TheNewestStoredTestAppliesOverTheSettledOlderOnes) {
    for (const ApplyCase& c : ApplyCases()) {
        // An empty name begins with the terminating zero, which selects the built name, for
        // example "Newest20210727Group2". Those cases hold exactly one group, so front() is valid.
        const std::string name =
            *c.name ? c.name : "Newest20210727Group" + std::to_string(c.groups.front().second);
        SCOPED_TRACE(name);
        // The tests are inactive, so the hub draws no groups of its own that could compete with
        // the case's.
        LoadWith(Shipped(false), c.groups);
        EXPECT_EQ(Switches(game()), Switches(c.expected));
        Restart();
        // A restart alone keeps the stored groups, and one left from this case could count as the
        // newest in the next, so the store is replaced as well.
        PlayerPrefs::SetStore(SettingsStore::InMemory());
    }
}

// The variants that count a version from the group; a damaged store can hold any group.
TEST(ABTestTable, AGroupOutsideItsTestNeverGivesAVersionBelowOneOrOverflows) {
    // The pointer to member lets one table check different fields. For 20210628 the version is the
    // group plus 2, so group 1 gives 3, and -5 would give -3 but is held at 1. For 20210714 it is
    // the group plus 3, so group 2 gives 5, and INT_MAX - 1 would overflow but stops at INT_MAX.
    const struct {
        int date;
        int group;
        int Kelvo::Game::*field;
        int expected;
    } cases[]{
        {20210628, -5, &Kelvo::Game::levelDifficultyVer, 1},
        {20210628, INT_MAX, &Kelvo::Game::levelDifficultyVer, INT_MAX},
        {20210628, 1, &Kelvo::Game::levelDifficultyVer, 3},
        {20210714, INT_MIN, &Kelvo::Game::reskinVer, 1},
        {20210714, INT_MAX - 1, &Kelvo::Game::reskinVer, INT_MAX},
        {20210714, 2, &Kelvo::Game::reskinVer, 5},
    };
    const auto& table = ABTestController::Table();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.date) + " group " + std::to_string(c.group));
        // Found by date rather than by position, so adding a row does not break the cases. The
        // assertion below keeps a missing date from dereferencing end().
        const auto row =
            std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.date == c.date; });
        ASSERT_NE(row, table.end());
        // A new Game for each case, so a version set by an earlier row cannot satisfy a later
        // check.
        Kelvo::Game game;
        row->variant(game, c.group);
        EXPECT_EQ(game.*c.field, c.expected);
    }
}

// With no group to go by, the controller logs the fact once, leaves the Game at its defaults and
// adds no drop-down.
TEST_F(ABTestTest, WithoutAStoredOrForcedTestTheGameKeepsItsNewValues) {
    LoadWith(Shipped(false));
    EXPECT_EQ(log.Count("No AB Test"), 1);
    EXPECT_EQ(Switches(game()), Switches(Kelvo::Game{}));
    EXPECT_EQ(DebugDropdowns::Find(ABTestController::kConfigDropdown), nullptr);
}

// Follows a tester through two runs: the newest stored test applies at first, picking another
// forces it, the choice survives a restart, and then a group is picked for it.
TEST_F(ABTestTest, TheTestersDropDownsForceATestAndAGroup) {
    // Two tests have a stored group; the one at index 12 is newer than the one at index 7, so it
    // applies until the tester picks.
    const HubScene s = LoadWith(Shipped(false), {{"AB_Puzzle_20210727", 0}, {"AB_Difficulty_20210705", 2}});
    const DebugDropdown* configs = DebugDropdowns::Find(ABTestController::kConfigDropdown);
    ASSERT_NE(configs, nullptr);
    EXPECT_EQ(configs->options.size(), 13u);
    EXPECT_EQ(configs->options[7], "AB_Difficulty_20210705");
    EXPECT_EQ(configs->value, 12);
    const DebugDropdown* versions = DebugDropdowns::Find(ABTestController::kVersionDropdown);
    ASSERT_NE(versions, nullptr);
    // The second drop-down lists the groups of the test now applied, so its options have to change
    // along with the first.
    EXPECT_EQ(versions->options, s.hub->config.abTestConfigs[12].ListEventsAB);

    // Forcing 20210705 starts from a new Game: nothing of 20210727's application is left.
    game().undoCount = 2;
    // The undoCount set just above is a marker. The comparison below is with a Game that never had
    // it, so a pick that kept the old values would fail.
    ASSERT_TRUE(DebugDropdowns::Pick(ABTestController::kConfigDropdown, 7));
    EXPECT_EQ(s.hub->DataSecure().GetString(ABTestController::FORCE_SET_AB, ""), "AB_Difficulty_20210705");
    EXPECT_EQ(Switches(game()), Switches(Always(SettledTo20210718(), 2)));
    // Forcing a test does not choose a group: the stored group 2 of this test is used.
    EXPECT_EQ(DebugDropdowns::Find(ABTestController::kVersionDropdown)->value, 2);

    // The forced test stays forced on the next run, although a newer one is stored.
    Restart();
    // No groups are passed this time, so the forced test and its group can come only from the
    // store.
    const HubScene again = LoadWith(Shipped(false));
    EXPECT_EQ(DebugDropdowns::Find(ABTestController::kConfigDropdown)->value, 7);
    EXPECT_EQ(game().abVersion, 2);

    // A group picked for the forced test is stored, applied and announced.
    ASSERT_TRUE(DebugDropdowns::Pick(ABTestController::kVersionDropdown, 1));
    // The group is kept in the normal data under the test's key name, whereas the name of the
    // forced test is in the secure data.
    EXPECT_EQ(again.hub->DataNormal().GetInt("AB_Difficulty_20210705", -1), 1);
    EXPECT_EQ(game().abVersion, 1);
    EXPECT_EQ(again.recorder->Count(EventList::GamePlay::RESET_CONFIG), 1);
    EXPECT_FALSE(DebugDropdowns::Pick(ABTestController::kVersionDropdown, 3)); // the test has 3 groups
}

// The table needs one row per configured test. With a single test the lengths differ, so nothing
// is applied, although the player has a group in a test with the newest date.
TEST_F(ABTestTest, ATableOfAnotherLengthIsRefusedAndNothingIsApplied) {
    ServicesConfig config;
    config.abTestConfigs = {OneTest("only_20210727", {1, 1})};
    LoadWith(config);
    EXPECT_EQ(log.Count("List Update AB Action Not Equal List AB Test"), 1);
    EXPECT_EQ(Switches(game()), Switches(Kelvo::Game{}));
}

// The panel's side of the seam: it gets the entries added before it came and every later one.
TEST(DebugDropdownsTest, ThePanelReceivesEveryEntryAndAnEntryReplacesOneWithTheSameText) {
    // Writes each entry down as text=value, so the order and the content of what the panel
    // received can be compared at once.
    struct Panel : IDebugDropdownSink {
        std::vector<std::string> got;
        void AddDropdown(const DebugDropdown& d) override {
            got.push_back(d.text + "=" + std::to_string(d.value));
        }
    } panel;
    // This test does not use the fixture that clears the registry, so it does so itself, before
    // and after.
    DebugDropdowns::Clear();
    int picked = -1;
    DebugDropdowns::Add({"A", {"x", "y"}, 0, [&](int i) { picked = i; }});
    // Setting the sink hands over the entry already present, which gives "A=0"; the next Add
    // reaches the panel directly as "A=1".
    DebugDropdowns::SetSink(&panel);
    DebugDropdowns::Add({"A", {"x", "y"}, 1, [&](int i) { picked = 10 + i; }});
    EXPECT_EQ(panel.got, (std::vector<std::string>{"A=0", "A=1"}));
    EXPECT_EQ(DebugDropdowns::All().size(), 1u);
    EXPECT_TRUE(DebugDropdowns::Pick("A", 0));
    // 10 + 0 shows that the second entry's callback ran; the replaced one would have given 0.
    EXPECT_EQ(picked, 10);
    // Index 2 is past the two options, and "B" was not added, so both picks are refused.
    EXPECT_FALSE(DebugDropdowns::Pick("A", 2));
    EXPECT_FALSE(DebugDropdowns::Pick("B", 0));
    // The callback holds a reference to the local variable picked, so the entry has to go before
    // that variable does.
    DebugDropdowns::Clear();
}

TEST(CompareVersionTest, ComponentsCompareAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    for (const Case& c : {Case{"1.10", "1.9", 1}, Case{"1.9", "1.10", -1}, Case{"1.2", "1.2.0", 0},
                          Case{"2.0.0.1", "2.0.0", 1}, Case{"0.9.9", "1.0", -1}, Case{"3.4", "3.4", 0}}) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // All five functions are checked against the same order, so they cannot contradict each
        // other on a pair.
        EXPECT_EQ(CompareVersion::IsHigher(c.a, c.b), c.order > 0);
        EXPECT_EQ(CompareVersion::IsLower(c.a, c.b), c.order < 0);
        EXPECT_EQ(CompareVersion::IsEqual(c.a, c.b), c.order == 0);
        EXPECT_EQ(CompareVersion::IsHigherOrEqual(c.a, c.b), c.order >= 0);
        EXPECT_EQ(CompareVersion::IsLowerOrEqual(c.a, c.b), c.order <= 0);
    }
    // A version needs two to four components, each a number that is not negative. Too few, too
    // many, an empty component, a letter or a minus sign throws instead of being compared as
    // something else.
    for (const char* bad : {"1", "1.x", "1..2", "1.2.3.4.5", "", "-1.2"})
        EXPECT_THROW(CompareVersion::IsHigher(bad, "1.0"), std::invalid_argument) << bad;
}

} // namespace

namespace {

// Each fault of the shipped file is reported with its field and what is wrong with it.
TEST(ServicesConfigCheckTest, EveryFaultNamesItsFieldAndProblem) {
    ServicesConfig shipped;
    // The shipped file has to be free of problems first; otherwise a reported problem might not
    // come from the fault put in below.
    ASSERT_TRUE(LoadServicesConfig(shipped).empty());
    struct Case {
        std::function<void(ServicesConfig&)> breakIt;
        std::string expected;
    };
    const std::vector<Case> cases{
        {[](ServicesConfig& c) { c.abTestConfigs[0].KeyName = "AB_Launch"; },
         R"(abTestConfigs[0].KeyName: "AB_Launch" does not end in "_" and the test date (yyyymmdd))"},
        {[](ServicesConfig& c) { c.abTestConfigs[1].ListEventsAB[1] = "AB_WaterSpeed_fast"; },
         R"(abTestConfigs[1].ListEventsAB[1]: "AB_WaterSpeed_fast" does not end in "_v" and the group's version number)"},
        {[](ServicesConfig& c) {
             c.abTestConfigs[2].ListRandomRatio = {0, 0};
         },
         "abTestConfigs[2]: AB Sum ratio = 0:AB_HintButton_20210618"},
        {[](ServicesConfig& c) { c.abTestConfigs[3].ListRandomRatio = {1}; },
         "abTestConfigs[3]: AB Event array and ratio array are not same size:AB_Reskin_20210622"},
        {[](ServicesConfig& c) { std::swap(c.abTestConfigs[4], c.abTestConfigs[5]); },
         "abTestConfigs[4].KeyName: the test date 20210628 is not the date of the game's test 4 (20210624); "
         "tests "
         "are listed in date order"},
        {[](ServicesConfig& c) { c.abTestConfigs.pop_back(); },
         "abTestConfigs: 12 tests, but the game applies exactly 13 (one per dated row, in date order)"},
        {[](ServicesConfig& c) { c.abTestConfigs[6].KeyName = c.abTestConfigs[5].KeyName; },
         "abTestConfigs[6]: AB Duplicate key name"},
        {[](ServicesConfig& c) {
             // The groups are numbered from 0, so with four of them the value 4 is the first one
             // outside.
             c.abTestConfigs[12].IsForceValue = true;
             c.abTestConfigs[12].ForceValue = 4;
         },
         "abTestConfigs[12].ForceValue: 4 is not one of the test's groups (0 to 3)"},
    };
    for (const Case& c : cases) {
        // Each case breaks a fresh copy, so the faults do not add up.
        ServicesConfig broken = shipped;
        c.breakIt(broken);
        const auto problems = CheckServicesConfig(broken);
        // The message may stand anywhere in the list, since one fault can cause several: swapping
        // tests 4 and 5 puts both out of date order.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.expected), problems.end())
            << c.expected << "\ngot: " << ::testing::PrintToString(problems);
    }
}

TEST(ServicesConfigCheckTest, AFileOfTheWrongShapeNamesTheFileAndTheFieldAndTheIdsFollowTheSettings) {
    ScratchDir dir;
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir.path.string());
    std::filesystem::create_directories(dir.path / "config");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded. IsActive holds a text where a boolean belongs.
    std::ofstream(dir.path / "config" / "ServicesConfig.json") << R"({"abTestConfigs":[{"IsActive":"yes"}]})";
    ServicesConfig config;
    const auto problems = LoadServicesConfig(config);
    // Asserted because the next check reads the first element.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0], (dir.path / "config" / "ServicesConfig.json").string() +
                               ": abTestConfigs: [0]: IsActive: expected a boolean, found string");
    // The second half loads the shipped configuration, which is found only under the former root.
    Resources::SetRoot(oldRoot);

    // Overrides take effect while the configuration is loaded, so they are set before the call and
    // can be cleared straight after it: the ids are already in shipped.
    Settings::Override("ads.android.rewardID", "real-reward-unit");
    Settings::Override("attribution.ruvelo.iosID", "real-ruvelo");
    ServicesConfig shipped;
    LoadServicesConfig(shipped);
    Settings::ClearOverrides();
    EXPECT_EQ(shipped.MaveroConfig.android.rewardID, "real-reward-unit");
    // Not overridden, so it keeps the placeholder although its neighbour rewardID was replaced.
    EXPECT_EQ(shipped.MaveroConfig.android.bannerID, "pipeflow-android-banner-placeholder");
    EXPECT_EQ(shipped.ruveloConfig.iosID, "real-ruvelo");
}

} // namespace
