/*
 * Fetches the player's country over HTTP and keeps the parsed answer for the getters. RequestInfo
 * starts a coroutine that waits for the response, stores it if it parses, and then reports the
 * outcome through the callback.
 */
#include "services/location/UserLocationIP.h"

#include "platform/config/Settings.h"
#include "platform/engine/Log.h"
#include "platform/net/Http.h"

#include <memory>

namespace Kelvo {
using Platform::Debug;

std::string UserLocationIP::REQUEST_INFO_URL() {
    return Platform::Settings::GetString("services.locationUrl", "https://freeipapi.com/api/json/");
}

void UserLocationIP::RequestInfo(std::function<void(bool)> callback) {
    m_Coroutiner.StartCoroutine(Request(std::move(callback)));
}

Platform::Routine UserLocationIP::Request(std::function<void(bool)> callback) {
    struct Answer {
        bool done = false;
        Platform::HttpResponse response;
    };
    // Shared with the HTTP callback, so a response that arrives after the routine is gone still
    // has somewhere to write.
    auto answer = std::make_shared<Answer>();
    Platform::Http::Get(REQUEST_INFO_URL(), [answer](const Platform::HttpResponse& r) {
        answer->response = r;
        answer->done = true;
    });
    // A named awaiter holding a plain pointer: GCC 12 mishandles temporaries with captured
    // shared_ptrs inside co_await.
    const Answer* pending = answer.get();
    Platform::WaitUntil answered{[pending] { return pending->done; }};
    co_await answered;
    bool ok = false;
    if (!answer->response.ok) {
        Debug::Log("Error get location info: " + answer->response.error);
    } else {
        Debug::Log(answer->response.body);
        // A failed request or unreadable body leaves m_Info and m_IsHasInfo untouched, so an
        // earlier good answer stays available.
        if (auto info = m_Jsoner.FromJson<CountryInfoIP>(answer->response.body)) {
            m_Info = std::move(*info);
            m_IsHasInfo = true;
            ok = true;
        }
    }
    if (callback)
        callback(ok);
}

} // namespace Kelvo
