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
    // A longer answer ends the transfer with an error; 0 takes any size.
    std::size_t maxBodyBytes = 0;
};

class Http {
public:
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

    // Percent-encodes text for a URL or form (spaces as "+", as form encoding does).
    static std::string Escape(const std::string& text);

    // Advances transfers and runs the callbacks of finished ones. Called by the engine every frame.
    static void Pump();
    // Blocks until every request finished or the timeout passed (tools and tests only).
    static void WaitAll(double timeoutSeconds);
};

} // namespace Kelvo::Platform
