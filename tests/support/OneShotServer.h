/*
 * Serves one HTTP exchange on a background thread, so a test can point client code at url() and
 * then check what was sent. The constructor opens the socket and starts the thread, which takes
 * one connection, collects the request, stores it in m_Request and sends the fixed reply.
 * request() joins that thread before reading m_Request, and the join is what makes the text
 * complete. Let the client connect before calling request(), since without one it waits in accept.
 */
#pragma once
// A one-shot HTTP server on loopback for tests that talk to a service.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

namespace Kelvo::Testing {

// A one-shot HTTP server on loopback that answers with a fixed reply and keeps the request.
class OneShotServer {
public:
    explicit OneShotServer(std::string reply) : m_Reply(std::move(reply)) {
        m_Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back for url().
        addr.sin_port = 0;
        bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        // Listening before the constructor returns means a client can connect even if the thread
        // has not reached accept yet.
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
                // 16 is the length of "Content-Length: ". With 10 announced and 4 already read, 6
                // bytes are still missing.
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
        // On Linux this wakes a thread still blocked in accept, so the join below can finish.
        shutdown(m_Fd, SHUT_RDWR);
        close(m_Fd);
        if (m_Thread.joinable())
            m_Thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    std::string request() {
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

} // namespace Kelvo::Testing
