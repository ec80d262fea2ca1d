#include "platform/net/Http.h"
#include "platform/Platform.h"
#include "platform/config/Settings.h"

#include "support/OneShotServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>

using namespace Kelvo::Platform;
using Kelvo::Testing::OneShotServer;

namespace {

// Frames pass as fast as the loop runs; give the loopback transfer real time between them.
bool StepUntilDone(Engine& engine, const std::function<bool()>& done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
        engine.Step(1.0f / 60);
        usleep(1000);
    }
    return done();
}

TEST(Http, GetDeliversTheAnswerOnAFramePumpNeverSynchronously) {
    Engine engine;
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n1766400000");
    bool called = false;
    HttpResponse got;
    Http::Get(server.url("/helper/get_time_utc"), [&](const HttpResponse& r) {
        called = true;
        got = r;
    });
    EXPECT_FALSE(called);
    ASSERT_TRUE(StepUntilDone(engine, [&] { return called; }));
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "1766400000");
    EXPECT_NE(server.request().find("GET /helper/get_time_utc"), std::string::npos);
}

TEST(Http, ErrorsReportFailureWithText) {
    Engine engine;
    OneShotServer server(
        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    HttpResponse status, refused;
    bool a = false, b = false;
    Http::Get(server.url("/x"), [&](const HttpResponse& r) {
        status = r;
        a = true;
    });
    // Nothing listens on port 1 of loopback.
    Http::Get("http://127.0.0.1:1/", [&](const HttpResponse& r) {
        refused = r;
        b = true;
    });
    ASSERT_TRUE(StepUntilDone(engine, [&] { return a && b; }));
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.status, 503);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.empty());
    // Only http and https are fetched.
    HttpResponse file;
    bool c = false;
    Http::Get("file:///etc/passwd", [&](const HttpResponse& r) {
        file = r;
        c = true;
    });
    ASSERT_TRUE(StepUntilDone(engine, [&] { return c; }));
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.body.empty());
}

TEST(Http, PostFormEncodesFields) {
    Engine engine;
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    bool done = false;
    Http::PostForm(server.url("/sendAnalyticEvent.php"),
                   {{"data[eventName]", "a b&c"}, {"data[appVersion]", "1.0"}},
                   [&](const HttpResponse&) { done = true; });
    ASSERT_TRUE(StepUntilDone(engine, [&] { return done; }));
    const std::string req = server.request();
    EXPECT_NE(req.find("POST /sendAnalyticEvent.php"), std::string::npos);
    EXPECT_NE(req.find("data%5BeventName%5D=a+b%26c&data%5BappVersion%5D=1.0"), std::string::npos);
}

struct CapCase {
    const char* name;
    const char* setting;    // "net.maxBodyBytes", nullptr for none
    std::size_t requestCap; // the request's own cap, 0 for none
    std::size_t bodyBytes;
    bool announced;           // Content-Length sent, or the body runs to the close
    std::size_t refusedAbove; // 0 when the answer must arrive whole
};
void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpCapTest : public ::testing::TestWithParam<CapCase> {
protected:
    ~HttpCapTest() override { Settings::ClearOverrides(); }
};

TEST_P(HttpCapTest, AnAnswerOverItsCapFailsWithNoBody) {
    const CapCase& c = GetParam();
    if (c.setting)
        Settings::Override("net.maxBodyBytes", c.setting);
    Engine engine;
    const std::string body(c.bodyBytes, 'x');
    OneShotServer server("HTTP/1.1 200 OK\r\n" +
                         (c.announced ? "Content-Length: " + std::to_string(body.size()) + "\r\n" : "") +
                         "Connection: close\r\n\r\n" + body);
    HttpRequestOptions options;
    options.maxBodyBytes = c.requestCap;
    bool called = false;
    HttpResponse got;
    Http::Get(
        server.url("/big"),
        [&](const HttpResponse& r) {
            called = true;
            got = r;
        },
        options);
    ASSERT_TRUE(StepUntilDone(engine, [&] { return called; }));
    if (c.refusedAbove == 0) {
        EXPECT_TRUE(got.ok) << got.error;
        EXPECT_EQ(got.body.size(), c.bodyBytes);
        return;
    }
    EXPECT_FALSE(got.ok);
    EXPECT_TRUE(got.body.empty());
    EXPECT_EQ(got.error, "the answer is larger than " + std::to_string(c.refusedAbove) + " bytes");
}

INSTANTIATE_TEST_SUITE_P(Caps, HttpCapTest,
                         ::testing::Values(CapCase{"DefaultTakesAnOrdinaryAnswer", nullptr, 0, 4000, true, 0},
                                           CapCase{"SettingRefusesAnnounced", "1000", 0, 4000, true, 1000},
                                           CapCase{"SettingRefusesUnannounced", "1000", 0, 4000, false, 1000},
                                           CapCase{"SmallerRequestCapKeepsIt", "1000", 100, 400, true, 100},
                                           CapCase{"LargerRequestCapIsBoundedBySetting", "1000", 8000, 4000,
                                                   false, 1000},
                                           CapCase{"AnswerAtTheCapArrives", "1000", 0, 1000, false, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Http, TheCapDefaultsToOneMebibyteAndIgnoresNonPositiveSettings) {
    EXPECT_EQ(Http::MaxBodyBytes(), 1024u * 1024u);
    Settings::Override("net.maxBodyBytes", "0");
    EXPECT_EQ(Http::MaxBodyBytes(), Http::kDefaultMaxBodyBytes);
    Settings::Override("net.maxBodyBytes", "2048");
    EXPECT_EQ(Http::MaxBodyBytes(), 2048u);
    Settings::ClearOverrides();
}

TEST(Http, LogTextShowsAShortBodyWholeAndALongOneAsAPrefixAndItsSize) {
    EXPECT_EQ(Http::LogText("1626307200"), "1626307200");
    const std::string edge(Http::kLogPrefixBytes, 'a');
    EXPECT_EQ(Http::LogText(edge), edge);
    const std::string longBody = std::string(Http::kLogPrefixBytes, 'b') + std::string(5000, 'c');
    EXPECT_EQ(Http::LogText(longBody), std::string(Http::kLogPrefixBytes, 'b') + "... (" +
                                           std::to_string(longBody.size()) + " bytes)");
}

} // namespace
