#pragma once
// HTTP client on the main thread: requests run in the background of libcurl's multi interface and
// are pumped once per frame by the engine; callbacks run on the main thread during that pump.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kelvo::Platform {

struct HttpResponse {
    bool ok = false; // transport succeeded and the status is 2xx
    long status = 0; // HTTP status, 0 when no answer arrived
    std::string body;
    std::string error; // transport or status error text
};

struct HttpRequestOptions {
    long timeoutSeconds = 15;
    long connectTimeoutSeconds = 10;
    // A longer answer ends the transfer with an error and no body. 0 takes the deployment cap
    // (setting "net.maxBodyBytes", kDefaultMaxBodyBytes); a caller's own cap applies only below it.
    std::size_t maxBodyBytes = 0;
};

class Http {
public:
    static constexpr std::size_t kDefaultMaxBodyBytes = 1024 * 1024;
    // How much of a body goes into a log line.
    static constexpr std::size_t kLogPrefixBytes = 200;

    using Callback = std::function<void(const HttpResponse&)>;
    using Form = std::vector<std::pair<std::string, std::string>>;

    // Returns a request id (0 when the request could not be started; the callback then runs on
    // the next pump with the error).
    static int Get(const std::string& url, Callback callback, HttpRequestOptions options = {});
    static int PostForm(const std::string& url, const Form& fields, Callback callback,
                        HttpRequestOptions options = {});
    static int PostJson(const std::string& url, const std::string& json, Callback callback,
                        HttpRequestOptions options = {});
    static void Cancel(int requestId);
    static bool InFlight(int requestId);
    static int InFlightCount();

    // The cap on answers when a request sets none: the "net.maxBodyBytes" setting, or
    // kDefaultMaxBodyBytes when it is unset or not positive.
    static std::size_t MaxBodyBytes();
    // A body as a log line shows it: whole when short, else its first kLogPrefixBytes bytes and its size.
    static std::string LogText(const std::string& body);

    // Percent-encodes text for a URL or form (spaces as "+", as form encoding does).
    static std::string Escape(const std::string& text);

    // Advances transfers and runs the callbacks of finished ones. Called by the engine every frame.
    static void Pump();
    // Blocks until every request finished or the timeout passed (tools and tests only).
    static void WaitAll(double timeoutSeconds);
};

} // namespace Kelvo::Platform
