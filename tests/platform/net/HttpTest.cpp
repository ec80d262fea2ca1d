/*
 * Checks the HTTP client against a local one-shot server that gives a canned answer and records
 * the request it received. A request returns at once and its callback runs later, while frames are
 * stepped, so each test starts its requests, steps the engine until a flag is set and then looks
 * at the response. The callbacks write to locals by reference, so these must stay in scope until
 * the answer has arrived.
 */
#include "platform/net/Http.h"
#include "platform/Platform.h"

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
    // Sleeping 1 ms per frame allows at least 10 s of real time in total. The condition is tested
    // before each step, and a timeout shows up as a false result.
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
    // Checked before a frame is stepped, so an answer delivered inside Get would fail here.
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
    // Both requests are under way together and may finish in either order, so the wait needs both
    // flags.
    ASSERT_TRUE(StepUntilDone(engine, [&] { return a && b; }));
    // A 503 is a complete answer, so its status is kept although the request counts as failed.
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.status, 503);
    EXPECT_FALSE(refused.ok);
    // A refused connection has no HTTP status to explain it, so the reason has to come as error
    // text.
    EXPECT_FALSE(refused.error.empty());
    // Only http and https are fetched.
    HttpResponse file;
    bool c = false;
    Http::Get("file:///etc/passwd", [&](const HttpResponse& r) {
        file = r;
        c = true;
    });
    ASSERT_TRUE(StepUntilDone(engine, [&] { return c; }));
    // The rejected scheme is reported through the callback like other failures, with an empty
    // body.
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
    // The space becomes "+" and the ampersand "%26", since a bare "&" would start a new field. The
    // brackets in the names are escaped too, and the fields keep their given order.
    EXPECT_NE(req.find("data%5BeventName%5D=a+b%26c&data%5BappVersion%5D=1.0"), std::string::npos);
}

} // namespace
