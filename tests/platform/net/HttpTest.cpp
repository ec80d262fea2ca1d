/*
 * Drives the HTTP client against a throwaway loopback server, covering success, failure and form
 * encoding. A server thread accepts one connection, stores the request and writes the canned
 * reply, while the test thread steps the engine until the response callback has set a flag.
 * Callbacks are expected while frames run, so each wait goes through the stepping helper. The
 * stored request is handed out after the server thread has been joined.
 */
#include "platform/net/Http.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

using namespace Kelvo::Platform;

namespace {

// A one-shot HTTP server on loopback that answers with a fixed reply and keeps the request.
class OneShotServer {
public:
    explicit OneShotServer(std::string reply) : m_Reply(std::move(reply)) {
        m_Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, and getsockname below reads back which one, so
        // tests do not collide over a fixed number.
        addr.sin_port = 0;
        bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        // Listening starts before the thread does, so a client that connects right after
        // construction waits in the backlog even if accept has not been reached yet.
        listen(m_Fd, 1);
        m_Thread = std::thread([this] {
            const int c = accept(m_Fd, nullptr, nullptr);
            if (c < 0)
                return;
            char buf[4096];
            std::string req;
            // Read headers and any body that came with them.
            while (req.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0)
                    break;
                req.append(buf, static_cast<std::size_t>(n));
            }
            const auto cl = req.find("Content-Length: ");
            if (cl != std::string::npos) {
                // The offset 16 is the length of "Content-Length: ". With a declared length of 52
                // and 20 body bytes already read along with the headers, 32 are missing and the
                // loop below fetches just those.
                const std::size_t want = std::stoul(req.substr(cl + 16));
                const std::size_t have = req.size() - (req.find("\r\n\r\n") + 4);
                std::size_t missing = want > have ? want - have : 0;
                while (missing > 0) {
                    const ssize_t n = read(c, buf, std::min(sizeof buf, missing));
                    if (n <= 0)
                        break;
                    req.append(buf, static_cast<std::size_t>(n));
                    missing -= static_cast<std::size_t>(n);
                }
            }
            m_Request = req;
            (void)!write(c, m_Reply.data(), m_Reply.size());
            close(c);
        });
    }
    ~OneShotServer() {
        // Shutting the listening socket down wakes a thread still blocked in accept; without it
        // the join below could wait forever when no client came.
        shutdown(m_Fd, SHUT_RDWR);
        close(m_Fd);
        if (m_Thread.joinable())
            m_Thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    std::string request() {
        // Joining first guarantees that m_Request is completely written, so no lock is needed. The
        // joinable test allows repeated calls and the destructor's later join.
        if (m_Thread.joinable())
            m_Thread.join();
        return m_Request;
    }

private:
    std::string m_Reply;
    int m_Fd = -1;
    int m_Port = 0;
    std::thread m_Thread;
    std::string m_Request;
};

// Frames pass as fast as the loop runs; give the loopback transfer real time between them.
bool StepUntilDone(Engine& engine, const std::function<bool()>& done) {
    // Up to 10000 frames with a 1 ms sleep each give at least ten seconds before giving up. The
    // condition is tested before each step, so one that is already met costs no frame.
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
    // No frame has run yet, so even a finished transfer must not have called back.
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
    // Brackets become %5B and %5D, the space a plus and the ampersand inside the value %26, so it
    // cannot be taken for the separator between fields.
    EXPECT_NE(req.find("data%5BeventName%5D=a+b%26c&data%5BappVersion%5D=1.0"), std::string::npos);
}

} // namespace
