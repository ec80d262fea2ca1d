/*
 * Runs HTTP requests in the background of a frame loop through one libcurl multi handle. Start
 * sets up a request and files it under an id, Pump moves all transfers forward and collects the
 * results, and Finish removes a request and calls its callback. Transfers advance only while Pump
 * runs, directly or from WaitAll, and callbacks run on the thread that calls it. The shared state
 * has no lock, so all calls belong on one thread.
 */
#include "platform/net/Http.h"

#include "platform/engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_map>

namespace Kelvo::Platform {
namespace {

// Held through a unique_ptr so that its address stays fixed while the map grows: libcurl keeps raw
// pointers to it for the body and for finding it again. A maxBodyBytes of 0 means no limit.
struct Request {
    int id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;     // response
    std::string postData; // kept alive for the transfer
    Http::Callback callback;
    bool failedToStart = false;
    std::string startError;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
};

struct HttpState {
    CURLM* multi = nullptr;
    int nextId = 1;
    std::unordered_map<int, std::unique_ptr<Request>> requests;

    HttpState() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    // Easy handles go first, then the multi handle, then the global state, as libcurl requires.
    // Requests still open at this point get no callback.
    ~HttpState() {
        for (auto& [id, r] : requests)
            Release(*r);
        requests.clear();
        if (multi)
            curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
    // The handle leaves the multi handle before its cleanup, and the headers are freed after it
    // because it refers to them. Cleared pointers make a second call harmless.
    void Release(Request& r) {
        if (r.easy) {
            curl_multi_remove_handle(multi, r.easy);
            curl_easy_cleanup(r.easy);
            r.easy = nullptr;
        }
        if (r.headers) {
            curl_slist_free_all(r.headers);
            r.headers = nullptr;
        }
    }
};

HttpState& State() {
    static HttpState s;
    return s;
}

// Called once for each piece of the answer. With a limit of 1000 and 900 bytes held, a piece of
// 100 still fits, while 200 sets tooLarge; returning less than was offered makes libcurl abort.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    if (r->maxBodyBytes > 0 && r->body.size() + size * count > r->maxBodyBytes) {
        r->tooLarge = true;
        return 0; // ends the transfer
    }
    r->body.append(data, size * count);
    return size * count;
}

// Returns an id even when set-up fails; the failure is kept in the request and reaches the
// callback through Pump. No data is transferred here.
int Start(const std::string& url, Http::Callback cb, const HttpRequestOptions& options,
          const std::function<void(Request&)>& configure) {
    HttpState& s = State();
    auto r = std::make_unique<Request>();
    r->id = s.nextId++;
    r->callback = std::move(cb);
    r->maxBodyBytes = options.maxBodyBytes;
    r->easy = curl_easy_init();
    if (!r->easy || !s.multi) {
        r->failedToStart = true;
        r->startError = "could not create an HTTP request";
    } else {
        curl_easy_setopt(r->easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(r->easy, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(r->easy, CURLOPT_WRITEDATA, r.get());
        curl_easy_setopt(r->easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(r->easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(r->easy, CURLOPT_TIMEOUT, options.timeoutSeconds);
        curl_easy_setopt(r->easy, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
        // Stops libcurl from using signals for its timeouts, which matters in a program with
        // several threads.
        curl_easy_setopt(r->easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(r->easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(r->easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(r->easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed, up to five, so the limit on schemes has to be set for them
        // separately.
        curl_easy_setopt(r->easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(r->easy, CURLOPT_PRIVATE, r.get());
        if (configure)
            configure(*r);
        if (curl_multi_add_handle(s.multi, r->easy) != CURLM_OK) {
            r->failedToStart = true;
            r->startError = "could not start the HTTP request";
        }
    }
    const int id = r->id;
    s.requests.emplace(id, std::move(r));
    return id;
}

void Finish(int id, HttpResponse response) {
    HttpState& s = State();
    auto it = s.requests.find(id);
    if (it == s.requests.end())
        return;
    // Taken out of the map and released before the callback, which may therefore start or cancel
    // requests freely. An id that an earlier callback cancelled is not found above and gets no
    // call.
    std::unique_ptr<Request> r = std::move(it->second);
    s.requests.erase(it);
    s.Release(*r);
    if (r->callback)
        r->callback(response);
}

} // namespace

int Http::Get(const std::string& url, Callback callback, HttpRequestOptions options) {
    return Start(url, std::move(callback), options, {});
}

// Escaping keeps a separator inside a value from splitting the field: a = "1 2" and b = "x&y" are
// sent as a=1+2&b=x%26y.
int Http::PostForm(const std::string& url, const Form& fields, Callback callback,
                   HttpRequestOptions options) {
    std::string data;
    for (const auto& [k, v] : fields) {
        if (!data.empty())
            data += '&';
        data += Escape(k) + '=' + Escape(v);
    }
    return Start(url, std::move(callback), options, [data](Request& r) {
        // libcurl stores only the pointer given as POSTFIELDS, so the text must live in the
        // request and be in place before its address is passed on.
        r.postData = data;
        curl_easy_setopt(r.easy, CURLOPT_POST, 1L);
        curl_easy_setopt(r.easy, CURLOPT_POSTFIELDS, r.postData.c_str());
        curl_easy_setopt(r.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.postData.size()));
    });
}

// The text is sent as given, without a check that it is valid JSON. The header replaces the form
// type that libcurl would otherwise send with a POST.
int Http::PostJson(const std::string& url, const std::string& json, Callback callback,
                   HttpRequestOptions options) {
    return Start(url, std::move(callback), options, [json](Request& r) {
        r.postData = json;
        r.headers = curl_slist_append(r.headers, "Content-Type: application/json");
        curl_easy_setopt(r.easy, CURLOPT_HTTPHEADER, r.headers);
        curl_easy_setopt(r.easy, CURLOPT_POST, 1L);
        curl_easy_setopt(r.easy, CURLOPT_POSTFIELDS, r.postData.c_str());
        curl_easy_setopt(r.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.postData.size()));
    });
}

// The callback is dropped without being called. Unknown or finished ids are ignored.
void Http::Cancel(int requestId) {
    HttpState& s = State();
    auto it = s.requests.find(requestId);
    if (it == s.requests.end())
        return;
    s.Release(*it->second);
    s.requests.erase(it);
}

bool Http::InFlight(int requestId) {
    return State().requests.contains(requestId);
}
int Http::InFlightCount() {
    return static_cast<int>(State().requests.size());
}

// Works byte by byte, unsigned so that values from 128 up give proper hex digits: "é" in UTF-8
// becomes %C3%A9. A space turns into a plus, which is form encoding and does not suit a URL path.
std::string Http::Escape(const std::string& text) {
    std::string out;
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void Http::Pump() {
    HttpState& s = State();
    if (s.requests.empty())
        return;
    // Requests that never started report on the pump after they were made, never synchronously.
    std::vector<std::pair<int, std::string>> notStarted;
    // Ids are gathered first because Finish erases from the map and callbacks may add to it.
    for (auto& [id, r] : s.requests)
        if (r->failedToStart)
            notStarted.emplace_back(id, r->startError);
    for (auto& [id, err] : notStarted)
        Finish(id, HttpResponse{false, 0, {}, err});

    int running = 0;
    curl_multi_perform(s.multi, &running);
    int queued = 0;
    // Results are stored until the message queue is read out, since Finish removes handles and so
    // invalidates the messages that belong to them.
    std::vector<std::pair<int, HttpResponse>> done;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Request* r = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
        if (!r)
            continue;
        HttpResponse resp;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &resp.status);
        resp.body = std::move(r->body);
        // Tested before the transfer result, because the abort in WriteBody also shows up there as
        // a write error and would hide the real cause.
        if (r->tooLarge) {
            resp.error = "the answer is larger than " + std::to_string(r->maxBodyBytes) + " bytes";
            resp.body.clear();
        } else if (msg->data.result != CURLE_OK) {
            resp.error = curl_easy_strerror(msg->data.result);
        } else if (resp.status < 200 || resp.status >= 300) {
            // The body is kept, so a callback can still read the details of, say, a 404 answer,
            // although ok stays false.
            resp.error = "HTTP/1.1 " + std::to_string(resp.status);
        } else {
            resp.ok = true;
        }
        done.emplace_back(r->id, std::move(resp));
    }
    for (auto& [id, resp] : done)
        Finish(id, std::move(resp));
}

// Blocks the caller, with callbacks running inside, and also waits for requests that those
// callbacks start. Each poll lasts at most 50 ms. When time runs out, the remaining requests stay
// open and are not cancelled.
void Http::WaitAll(double timeoutSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (InFlightCount() > 0 && std::chrono::steady_clock::now() < until) {
        int numfds = 0;
        curl_multi_poll(State().multi, nullptr, 0, 50, &numfds);
        Pump();
    }
}

} // namespace Kelvo::Platform
