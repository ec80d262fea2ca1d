/*
 * Checks two analytics senders and the event objects that feed them, with a fake set-up service
 * and a recording SDK in place of real ones. While the fake's ready flag is false, pushed events
 * wait in the sender's cache; once it is true, PushCachedEvents hands them to the SDK, which
 * records them in arrival order. A second group builds tracking events from move lists or from
 * pooled game state and compares the values they derive. The fixture calls ResetFramework before
 * and after each test, because these events read shared Pool objects.
 */
#include "framework/FrameworkTestSupport.h"
#include "persistence/PlayerSecret.h"
#include "puzzle/Game.h"
#include "services/analytics/NimbraAnalyticModule.h"
#include "services/analytics/TrackingEvents.h"
#include "services/analytics/ZvAnalyticEvent.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

// The flag is read afresh on each call, so a test can build a module first and flip ready later.
// Init answers inside the call with whatever ready holds at that moment.
struct FakeSetUp final : ISetUpSdkService {
    bool ready = false;
    void Init(std::function<void(bool)> callback) override { callback(ready); }
    SdkState GetState() const override { return ready ? SdkState::Initialized : SdkState::NotInit; }
    bool IsReady() const override { return ready; }
};

struct RecordingSdk final : IAnalyticsSdk, ISocialSdk {
    struct Logged {
        std::string name;
        std::vector<SdkParameter> parameters;
    };
    std::vector<Logged> events;
    // A list rather than a map, so a property sent twice would show up as two entries.
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<std::tuple<std::string, float, AnalyticParams>> appEvents;

    void LogEvent(const std::string& name, const std::vector<SdkParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.emplace_back(name, value);
    }
    void LogAppEvent(const std::string& name, float valueToSum, const AnalyticParams& parameters) override {
        appEvents.emplace_back(name, valueToSum, parameters);
    }
};

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() { ResetFramework(); }
    ~AnalyticsTest() override { ResetFramework(); }
    // Members are built before the constructor body and destroyed after the destructor body, so
    // the log capture is alive during both resets. Modules local to a test are gone before the
    // set-up and SDK they point to.
    LogCapture log;
    FakeSetUp setUp;
    RecordingSdk sdk;
};

TEST_F(AnalyticsTest, NimbraKeepsEventsAndPropertiesUntilItsSdkIsReady) {
    NimbraAnalyticModule nimbra(setUp, &sdk);
    nimbra.PushEvent("first", 1.0f, {});
    nimbra.PushEvent("second", 1.0f, {{"count", 2}});
    nimbra.SetUserProperty("AB_Version", "test_v1");
    // The second value replaces the first while both wait, so the flush below sends one pair
    // holding test_v2.
    nimbra.SetUserProperty("AB_Version", "test_v2");
    EXPECT_EQ(log.Count("Push Nimbra Event Failed: first"), 1);
    // Not ready: everything stays cached, and asking again does not log the events again (the hub
    // asks before every event, so a re-log would grow with the square of the events sent).
    for (int i = 0; i < 5; ++i)
        nimbra.PushCachedEvents();
    EXPECT_EQ(nimbra.CachedEventCount(), 2u);
    EXPECT_TRUE(sdk.events.empty());
    EXPECT_EQ(log.Count("Push Nimbra Event Failed: first"), 1);

    setUp.ready = true;
    // Flipping the flag tells nobody, so the flush has to be asked for.
    nimbra.PushCachedEvents();
    ASSERT_EQ(sdk.events.size(), 2u);
    EXPECT_EQ(sdk.events[0].name, "first");
    EXPECT_EQ(sdk.events[1].name, "second");
    EXPECT_EQ(sdk.properties, (std::vector<std::pair<std::string, std::string>>{{"AB_Version", "test_v2"}}));
    EXPECT_EQ(nimbra.CachedEventCount(), 0u);

    nimbra.SetIsDisable(true);
    // The SDK is ready by now, so only the disable switch can keep this event from it.
    nimbra.PushEvent("third", 1.0f, {});
    EXPECT_EQ(sdk.events.size(), 2u);
}

TEST_F(AnalyticsTest, NimbraSendsSafeNamesTheLevelAsValueAndTypedParameters) {
    setUp.ready = true;
    NimbraAnalyticModule nimbra(setUp, &sdk);
    nimbra.PushEvent("play level-now", 1.0f,
                     {{"level", 12},
                      {"total", 5LL},
                      {"ratio", 0.25f},
                      {"tactical", std::string("from_mix")},
                      {"isWin", true},
                      {"revenue", 0.5}});
    ASSERT_EQ(sdk.events.size(), 1u);
    // The space and the hyphen both become underscores for the SDK, while the log line checked
    // below keeps the name as it was pushed.
    EXPECT_EQ(sdk.events[0].name, "play_level_now");
    // The level comes out twice: first as the double 12.0 under "value", with a currency beside
    // it, then as a 64-bit integer under its own name. The int is widened and the float becomes a
    // double; 0.25 is exact in binary, so plain equality works. The bool isWin is left out.
    EXPECT_EQ(sdk.events[0].parameters, (std::vector<SdkParameter>{{"value", 12.0},
                                                                   {"currency", std::string("USD")},
                                                                   {"level", 12LL},
                                                                   {"total", 5LL},
                                                                   {"ratio", 0.25},
                                                                   {"tactical", std::string("from_mix")},
                                                                   {"revenue", 0.5}}));
    EXPECT_EQ(log.Count("Push Nimbra Event: play level-now, 12"), 1);

    nimbra.PushEvent("broken", 1.0f, {{"level", std::string("12")}});
    EXPECT_EQ(sdk.events.size(), 1u); // a level that is not an int cannot be sent
}

TEST_F(AnalyticsTest, AnSdkThatNeverComesUpKeepsOnlyTheMostRecentEvents) {
    NimbraAnalyticModule nimbra(setUp, &sdk);
    ZvAnalyticEvent tovela(setUp, &sdk);
    // Twenty events too many push out the oldest twenty, event_0 to event_19. The first one kept
    // is event_20 and the last has the number kMaxCachedEvents + 19.
    for (std::size_t i = 0; i < kMaxCachedEvents + 20; ++i) {
        nimbra.PushEvent("event_" + std::to_string(i), 1.0f, {});
        tovela.PushEvent("event_" + std::to_string(i), 1.0f, {});
    }
    EXPECT_EQ(nimbra.CachedEventCount(), kMaxCachedEvents);
    EXPECT_EQ(tovela.CachedEventCount(), kMaxCachedEvents);
    setUp.ready = true;
    nimbra.PushCachedEvents();
    ASSERT_EQ(sdk.events.size(), kMaxCachedEvents);
    EXPECT_EQ(sdk.events.front().name, "event_20");
    EXPECT_EQ(sdk.events.back().name, "event_" + std::to_string(kMaxCachedEvents + 19));
}

TEST_F(AnalyticsTest, TovelaPassesEventsOnUnchangedOnceInitialised) {
    ZvAnalyticEvent tovela(setUp, &sdk);
    tovela.PushEvent("win", 1.0f, {{"isWin", true}});
    // A flush before the SDK is ready must leave the event in the cache, not lose it.
    tovela.PushCachedEvents();
    EXPECT_EQ(tovela.CachedEventCount(), 1u);

    setUp.ready = true;
    tovela.PushCachedEvents();
    ASSERT_EQ(sdk.appEvents.size(), 1u);
    EXPECT_EQ(std::get<0>(sdk.appEvents[0]), "win");
    // Here the bool reaches the SDK, unlike in the other module. Comparing the dumped JSON checks
    // key, type and value at once.
    EXPECT_EQ(std::get<2>(sdk.appEvents[0]).ToTree().dump(), R"({"isWin":true})");
    EXPECT_EQ(tovela.CachedEventCount(), 0u);
    EXPECT_EQ(log.Count("Push Tovela CachedEvents: 1"), 1);
}

struct WinCase {
    const char* name;
    std::vector<int> moves; // solution indices; negative: a tile off the solution
    const char* tactical;
    double failRatio;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelWinTest : public ::testing::TestWithParam<WinCase> {};

TEST_P(LevelWinTest, TacticalFollowsTheFirstThreeSolutionTilesTurnedAndFailRatioTheTurnsOffIt) {
    const WinCase& c = GetParam();
    std::vector<Vector2Int> solution;
    // Ten different tiles, four to a row: index 5 is (1, 1) and index 9 is (1, 2).
    for (int i = 0; i < 10; ++i)
        solution.emplace_back(i % 4, i / 4);
    std::vector<Vector2Int> moves;
    // Solution tiles have x from 0 to 3, so x = 10 can never match one. Using -m as y keeps the
    // misses apart: -1 gives (10, 1) and -2 gives (10, 2).
    for (int m : c.moves)
        moves.push_back(m >= 0 ? solution[static_cast<std::size_t>(m)] : Vector2Int(10, -m));
    const TrackingEvent::LevelWin win(static_cast<int>(moves.size()), moves, solution);
    EXPECT_EQ(win.Tactical(), c.tactical);
    // The ratio is rounded to three decimals: two misses in three turns give 0.667, and an
    // unrounded 2/3 would fail this comparison.
    EXPECT_DOUBLE_EQ(win.FailRatio(), c.failRatio);
}

// In RepeatsCountOnceForTactical the turns 5, 5, 2, 5, 1 reduce to 5, 2, 1, which descends. In
// OnlyTheFirstThreeCount the final 0 is ignored, or the order would be mixed. NoTurns pins the
// empty list to a ratio of 0.0, where a plain division would have a zero divisor.
INSTANTIATE_TEST_SUITE_P(
    Wins, LevelWinTest,
    ::testing::Values(WinCase{"Ascending", {2, 5, 9}, "from_begin", 0.0},
                      WinCase{"Descending", {9, 5, 2}, "from_end", 0.0},
                      WinCase{"Mixed", {5, 2, 9}, "from_mix", 0.0},
                      WinCase{"OneOffTheSolution", {2, -1, 5, 9}, "from_begin", 0.25},
                      WinCase{"RepeatsCountOnceForTactical", {5, 5, 2, 5, 1}, "from_end", 0.0},
                      WinCase{"OnlyTheFirstThreeCount", {1, 2, 3, 0}, "from_begin", 0.0},
                      WinCase{"OneTileIsAscending", {4, -1, -2}, "from_begin", 0.667},
                      WinCase{"NoTurns", {}, "from_begin", 0.0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AnalyticsTest, LevelEventsReportThePlayedLevelAndTheirOwnFields) {
    Pool::Get<PlayerSecret>()->levelTracking = 7;
    // Two entries give the show_times of 2 expected below: the length of the list is reported, not
    // the levels in it.
    Pool::Get<PlayerSecret>()->listLevelShowHint = std::vector<int>{20, 40};
    Game& game = *Pool::Get<Game>();
    game.SetGameState(GameState::Win);
    // 59,900 ms must be reported as 59, so the time is cut to whole seconds and not rounded up to
    // 60.
    game.timeEndLevel = game.timeStartLevel + std::chrono::milliseconds(59'900);

    const TrackingEvent::GameOver over;
    EXPECT_EQ(over.Name(), "game_over");
    EXPECT_EQ(over.GetParams().ToTree().dump(), R"({"level":7,"time":59,"isWin":true})");
    const TrackingEvent::RatingClickLoveIt love;
    EXPECT_EQ(love.Name(), "click_rating_btn_love_it");
    EXPECT_EQ(love.GetParams().ToTree().dump(), R"({"level":7,"show_times":2})");
    // The move count is the first argument, not the length of the list: 3 is reported although
    // only one move is listed.
    const TrackingEvent::LevelWin win(3, {{0, 0}}, {{0, 0}});
    EXPECT_EQ(win.GetParams().ToTree().dump(),
              R"({"level":7,"move":3,"tactical":"from_begin","fail_ratio":0.0})");
    EXPECT_TRUE(TrackingEvent::OpenCheat{}.GetParams().empty());
    EXPECT_FLOAT_EQ(TrackingEvent::PlayLevel{}.GetValue(), 1.0f);
}

} // namespace
