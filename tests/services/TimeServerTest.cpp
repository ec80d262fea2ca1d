/*
 * Checks how the time server module turns HTTP answers into server time, and how the time module
 * splits and prints durations. A fake network holds each request until the test answers it, and
 * engine steps let the module's waiting work move on. The fixture wires the module to that fake
 * and collects the log lines, which many checks compare word for word.
 */
#include "ServicesTestSupport.h"

#include "persistence/JsonDotNetModule.h"
#include "services/time/TimeModule.h"
#include "services/time/TimeServerModule.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

// An empty component that gives the server module an object in the scene to run its work on.
struct Runner : Component {};

// The network as the test decides: requests wait until answered.
struct FakeHttp {
    std::vector<std::string> urls;
    std::vector<Http::Callback> pending;

    // The returned function captures this, so the fake must outlive the module that holds it.
    // Request numbers start at 1.
    TimeServerModule::HttpGet Get() {
        return [this](const std::string& url, Http::Callback callback) {
            urls.push_back(url);
            pending.push_back(std::move(callback));
            return static_cast<int>(urls.size());
        };
    }
    // Answers the oldest request first. The callback is taken out of the list before it runs, so
    // it may start a new request without disturbing the vector. The ASSERT leaves only this
    // function, not the test that called it.
    void Answer(HttpResponse response) {
        ASSERT_FALSE(pending.empty());
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        callback(response);
    }
};

HttpResponse Ok(std::string body) {
    return {true, 200, std::move(body), ""};
}

class TimeServerTest : public ::testing::Test {
protected:
    TimeServerTest() {
        // The sink swallows the output, while the listener below still receives each message for
        // Logged.
        Debug::SetSink([](LogType, const std::string&) {});
        m_Listener = Debug::AddListener([this](LogType, const std::string& m) { lines.push_back(m); });
    }
    ~TimeServerTest() override {
        Debug::RemoveListener(m_Listener);
        Debug::ResetSink();
    }

    // Starts one request and answers it in the next frame; returns what the callback was told.
    std::vector<bool> RequestAndAnswer(TimeCheckType type, const HttpResponse& response) {
        server.SetCheckType(type);
        std::vector<bool> results;
        // The callback writes to a local by reference, so the answer has to be handled by the
        // second step, before this function returns.
        server.RequestTimeNow([&](bool r) { results.push_back(r); });
        engine.Step(kFrame);
        http.Answer(response);
        engine.Step(kFrame);
        return results;
    }
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // The order of these members matters: the server is built from the runner, the JSON module and
    // the fake network, so it comes after them and is destroyed before them.
    Engine engine;
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
    JsonDotNetModule json;
    FakeHttp http;
    TimeServerModule server{*runner, json, http.Get()};
    std::vector<std::string> lines;

private:
    int m_Listener = 0;
};

TEST_F(TimeServerTest, AnAnswerInUnixSecondsBecomesServerTime) {
    server.SetServerURL("https://time.test/helper/get_time_utc");
    // The trailing newline must not spoil the number, and the log line keeps it as received.
    EXPECT_EQ(RequestAndAnswer(TimeCheckType::AllOnline, Ok("1626307200\n")), std::vector<bool>{true});
    EXPECT_EQ(http.urls, std::vector<std::string>{"https://time.test/helper/get_time_utc"});
    EXPECT_TRUE(server.IsHaveTimeNow());
    EXPECT_EQ(server.GetTimeNow(), DateTime::FromUnixSeconds(1626307200));
    EXPECT_EQ(DateTime::FromUnixSeconds(1626307200).ToString(), "07/15/2021 00:00:00");
    EXPECT_EQ(server.GetTimeNowToLocal(), DateTime::FromUnixSeconds(1626307200).ToLocal());
    EXPECT_TRUE(Logged("TimeServer: 1626307200\n"));
}

struct FailureCase {
    const char* name;
    TimeCheckType type;
    HttpResponse response;
    // What the callback is told, which is not the same as having a time: in Mix mode it is true
    // even though no server time was set.
    bool told;
    const char* logged;
};
// Makes the test framework print the case name instead of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeServerFailureTest : public TimeServerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TimeServerFailureTest, AFailedRequestLeavesTheDeviceClockAndIsReportedOnlyWhenOnline) {
    const FailureCase& c = GetParam();
    EXPECT_EQ(RequestAndAnswer(c.type, c.response), std::vector<bool>{c.told});
    EXPECT_FALSE(server.IsHaveTimeNow());
    EXPECT_TRUE(Logged(c.logged));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TimeServerFailureTest,
    ::testing::Values(FailureCase{"NotANumber", TimeCheckType::AllOnline, Ok("soon"), false, "error to long"},
                      FailureCase{"Refused",
                                  TimeCheckType::AllOnline,
                                  {false, 0, "", "refused"},
                                  false,
                                  "Error get time server: refused"},
                      FailureCase{"MixHidesFailure", TimeCheckType::Mix, Ok("12:00"), true, "error to long"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TimeServerTest, ALongAnswerIsLoggedAsItsStartAndSize) {
    // Far too many digits for a 64-bit number. Only the log line is checked: a prefix of
    // kLogPrefixBytes characters and then the full size.
    const std::string body(5000, '7');
    RequestAndAnswer(TimeCheckType::AllOnline, Ok(body));
    EXPECT_TRUE(Logged("TimeServer: " + body.substr(0, Http::kLogPrefixBytes) + "... (5000 bytes)"));
}

TEST_F(TimeServerTest, ARequestInFlightRefusesAnotherWithoutCallingBack) {
    server.SetCheckType(TimeCheckType::AllOnline);
    int calls = 0;
    server.RequestTimeNow([&](bool) { ++calls; });
    // The second request reaches neither the network nor its callback, so one answer gives exactly
    // one call.
    server.RequestTimeNow([&](bool) { ++calls; });
    EXPECT_EQ(http.urls.size(), 1u);
    http.Answer(Ok("1"));
    engine.Step(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeServerTest, OfflineModeSucceedsEveryPeriodWithoutTraffic) {
    int successes = 0;
    // No check type is set, so this runs in the module's default mode, which needs no network.
    server.RequestTimeAuto(60.0f, [&](bool r) { successes += r ? 1 : 0; });
    EXPECT_EQ(successes, 1); // the first check runs at once
    engine.StepSeconds(59.0f);
    EXPECT_EQ(successes, 1);
    // 59 s and 2 s make 61 s, just past the 60 s period, so one more success is due.
    engine.StepSeconds(2.0f);
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(http.urls.empty());
    EXPECT_FALSE(server.IsHaveTimeNow());
}

TEST(TimeModule, SplitsDurationsAndWritesDaysOnlyWhenThereAreAny) {
    TimeModule time;
    // 90061 = 86400 + 3600 + 60 + 1, one of each unit, so a wrong divisor shows up in at least one
    // field.
    time.SetTotalSeconds(90061);
    EXPECT_EQ(time.GetDays(), 1);
    EXPECT_EQ(time.GetHours(), 1);
    EXPECT_EQ(time.GetMinutes(), 1);
    EXPECT_EQ(time.GetSeconds(), 1);
    EXPECT_EQ(time.GetTimeString(false), "01:01:01:01");
    // 3725 = 3600 + 2 * 60 + 5. With no whole day the days part is left out, and passing true only
    // puts spaces around the colons.
    time.SetTotalSeconds(3725);
    EXPECT_EQ(time.GetTimeString(false), "01:02:05");
    EXPECT_EQ(time.GetTimeString(true), "01 : 02 : 05");
}

} // namespace
