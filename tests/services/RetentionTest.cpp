/*
 * Checks how days of play are counted and how they end up in analytics events. A counter runs on a
 * clock the test sets and on an in-memory store, and building another counter over the same store
 * plays a restart of the program. It keeps two numbers: the dates that had a time check, and the
 * day reached since the first check, with the first day as 1. The last test runs the whole service
 * hub on a device clock and reads the two numbers back from logged events as Dx and Dy.
 */
#include "ServicesTestSupport.h"

#include "persistence/JsonDotNetModule.h"
#include "persistence/PlayerPrefsModule.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/analytics/RetentionModule.h"

#include <optional>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

constexpr std::int64_t kHour = 3600 * DateTime::kTicksPerSecond;
// 2024-03-10 00:00 on the local wall clock.
const DateTime kDay1 = DateTime::FromUnixSeconds(1710028800);

// Days are numbered from 1: At(1, 9) is nine o'clock on kDay1 itself and At(3, 9) is two days
// later.
DateTime At(int day, int hour) {
    return DateTime::FromTicks(kDay1.ticks + (day - 1) * DateTime::kTicksPerDay + hour * kHour);
}

// Server time as the retention counter sees it: whatever the test says "now" is.
class ClockTimeServer final : public ITimeServer {
public:
    // Holds local time, so the universal reading is converted from it. The request methods do
    // nothing, which means time moves only when a test assigns this.
    DateTime now;
    void SetCheckType(TimeCheckType) override {}
    void RequestTimeAuto(float, std::function<void(bool)>) override {}
    void RequestTimeNow(std::function<void(bool)>) override {}
    bool IsHaveTimeNow() const override { return true; }
    DateTime GetTimeNowToLocal() const override { return now; }
    DateTime GetTimeNow() const override { return now.ToUniversal(); }
    void SetServerURL(const std::string&) override {}
};

struct RetentionCase {
    const char* name;
    // One time check per run of the program: day number and hour, local time.
    std::vector<std::pair<int, int>> checks;
    // dx is the expected number of different dates with a check; dy is the expected day number
    // since the first check.
    int dx;
    int dy;
};
void PrintTo(const RetentionCase& c, std::ostream* os) {
    *os << c.name;
}

class RetentionTest : public ::testing::TestWithParam<RetentionCase> {
protected:
    // Gives each case an empty store, so dates saved by one case cannot count in the next.
    RetentionTest() { PlayerPrefs::SetStore(SettingsStore::InMemory()); }
    JsonDotNetModule json;
    PlayerPrefsModule store{json};
    ClockTimeServer clock;
};

TEST_P(RetentionTest, CountsCalendarDaysWithATimeCheckAndDaysSinceTheFirst) {
    const RetentionCase& c = GetParam();
    std::optional<RetentionModule> run;
    for (const auto& [day, hour] : c.checks) {
        // emplace destroys the previous counter before building the next one, so only what was
        // written to the store carries over.
        run.emplace(store, clock); // a new run of the program: 1 and 1 until its first time check
        EXPECT_EQ(run->GetCountDate(), 1);
        EXPECT_EQ(run->GetCountDay(), 1);
        clock.now = At(day, hour);
        run->UpdateTimeNow();
    }
    // Reads the counter left by the last check, so a case must list at least one check or the
    // optional would be empty.
    EXPECT_EQ(run->GetCountDate(), c.dx);
    EXPECT_EQ(run->GetCountDay(), c.dy);
    EXPECT_EQ(store.GetInt(RetentionModule::COUNT_DATE_KEY, 0), c.dx);
    EXPECT_EQ(store.GetInt(RetentionModule::COUNT_DAY_KEY, 0), c.dy);
}

// PastMidnight has two dates but only two hours between them, so dx is 2 and dy stays 1.
// SeveralDays touches days 1, 2 and 5, with the second check on day 2 adding nothing, so dx is 3;
// days 1 to 5 span four whole days, so dy is 5. ClockSetBack still counts another date, but dy
// does not drop below 1.
INSTANTIATE_TEST_SUITE_P(
    Days, RetentionTest,
    ::testing::Values(RetentionCase{"FirstDay", {{1, 9}}, 1, 1},
                      RetentionCase{"DayThree", {{1, 9}, {3, 9}}, 2, 3},
                      RetentionCase{"SameDayTwice", {{1, 9}, {1, 23}}, 1, 1},
                      RetentionCase{"PastMidnightIsANewDateNotAWholeDay", {{1, 23}, {2, 1}}, 2, 1},
                      RetentionCase{"SeveralDays", {{1, 9}, {2, 9}, {2, 20}, {5, 9}}, 3, 5},
                      RetentionCase{"ClockSetBack", {{3, 9}, {1, 9}}, 2, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Retention, StoresTickCountsAsDecimalTextAndRefusesTextThatIsNot) {
    LogCapture log;
    PlayerPrefs::SetStore(SettingsStore::InMemory());
    JsonDotNetModule json;
    PlayerPrefsModule store{json};
    ClockTimeServer clock;
    clock.now = At(1, 12);
    RetentionModule(store, clock).UpdateTimeNow();
    EXPECT_EQ(store.GetString(RetentionModule::FIRST_TIME_KEY, ""), std::to_string(At(1, 12).ticks));
    // The line above computes both sides with the same helper; this literal pins the actual tick
    // value and its plain decimal form.
    EXPECT_EQ(store.GetString(RetentionModule::FIRST_TIME_KEY, ""), "638456688000000000");

    store.SetString(RetentionModule::FIRST_TIME_KEY, "yesterday");
    // 4 differs from the starting value 1, so the checks below can tell that the failed update
    // neither loaded the stored count nor overwrote it.
    store.SetInt(RetentionModule::COUNT_DATE_KEY, 4);
    clock.now = At(3, 12);
    RetentionModule broken(store, clock);
    broken.UpdateTimeNow();
    EXPECT_EQ(log.Count("Retention dates are not tick counts; retention not updated"), 1);
    EXPECT_EQ(broken.GetCountDate(), 1);
    EXPECT_EQ(store.GetInt(RetentionModule::COUNT_DATE_KEY, 0), 4);
    // The last date is still day 1, so bad text stops the update before any part of it is written.
    EXPECT_EQ(store.GetString(RetentionModule::LAST_TIME_KEY, ""), std::to_string(At(1, 12).ticks));
}

using HubRetentionTest = ServicesTest;

TEST_F(HubRetentionTest, EventsCarryTheDaysOfTheDeviceClockWhenServerTimeIsOffline) {
    // Noon UTC keeps the calendar day the same in every time zone the machine may be in.
    const auto noonUtc = [](int day) {
        return std::chrono::system_clock::from_time_t(1710072000 + (day - 1) * 86400);
    };
    // The clock refers to a local of this test; the fixture's destructor puts the default clock
    // back.
    Device::SetClock([&] { return noonUtc(1); });
    HubScene s = Load();
    s.hub->PushEvent("play_level");
    engine.Step(kFrame);

    // The first hub is gone after this, so s must not be used again until it is loaded anew.
    Restart();
    Device::SetClock([&] { return noonUtc(3); });
    s = Load();
    s.hub->PushEvent("play_level");

    const auto plays = Pushed("play_level");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0]["Dx"], 1);
    EXPECT_EQ(plays[0]["Dy"], 1);
    EXPECT_EQ(plays[1]["Dx"], 2);
    EXPECT_EQ(plays[1]["Dy"], 3);
    // The count per event name is stored as well, so it goes on from the first run instead of
    // starting at 1.
    EXPECT_EQ(plays[1]["count"], 2);
}

} // namespace
