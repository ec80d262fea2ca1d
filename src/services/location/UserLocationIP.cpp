/*
 * Fetches the player's country over HTTP and maps its code to a region. RequestInfo starts the
 * Request coroutine, which waits for the answer, parses it into m_Info and reports success or
 * failure to the callback. GetRegion then looks the stored code up in a table parsed from
 * COUNTRY_REGION_DB; before an answer has come the code is empty, and so is the region.
 */
#include "services/location/UserLocationIP.h"

#include "platform/config/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/net/Http.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Kelvo {
using Platform::Debug;

std::string UserLocationIP::REQUEST_INFO_URL() {
    return Platform::Settings::GetString("services.locationUrl", "https://freeipapi.com/api/json/");
}

namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

UserLocationIP::RegionTable ParseRegionDb() {
    std::string text = UserLocationIP::COUNTRY_REGION_DB;
    // Each single quote becomes a JSON double quote, so names in the table must not contain an
    // apostrophe: it would end the string early.
    std::replace(text.begin(), text.end(), '\'', '"');
    UserLocationIP::RegionTable table;
    // The last argument turns parse exceptions off; malformed text then gives a discarded value,
    // which fails the is_object test below.
    const JsonTree tree = JsonTree::parse(text, nullptr, false);
    if (!tree.is_object()) {
        Debug::LogError("COUNTRY_REGION_DB: not a JSON object; no country has a region");
        return table;
    }
    for (const auto& [region, countries] : tree.items()) {
        std::map<std::string, std::string> codes;
        if (countries.is_object())
            for (const auto& [code, name] : countries.items())
                codes.emplace(Lower(code), name.is_string() ? Lower(name.get<std::string>()) : "");
        table.emplace_back(region, std::move(codes));
    }
    return table;
}

} // namespace

UserLocationIP::UserLocationIP(Platform::Component& coroutiner, IJsonService& json)
    : m_Coroutiner(coroutiner), m_Jsoner(json) {
    // Parsed once for the process, on first construction; each instance then copies the result.
    static const RegionTable db = ParseRegionDb();
    m_RegionDB = db;
}

std::string UserLocationIP::RegionOf(const std::string& countryCode) const {
    if (countryCode.empty())
        return "";
    const std::string code = Lower(countryCode);
    for (const auto& [region, codes] : m_RegionDB)
        if (codes.contains(code))
            return region;
    return "";
}

std::string UserLocationIP::GetRegion() const {
    return RegionOf(m_Info.countryCode);
}

bool UserLocationIP::IsRegionGDPR() const {
    // In the editor the answer is true whatever country is stored. Elsewhere an unknown country
    // gives the region "" and therefore false.
    if (Platform::Application::isEditor())
        return true;
    return GetRegion() == "gdpr";
}

void UserLocationIP::RequestInfo(std::function<void(bool)> callback) {
    m_Coroutiner.StartCoroutine(Request(std::move(callback)));
}

Platform::Routine UserLocationIP::Request(std::function<void(bool)> callback) {
    struct Answer {
        bool done = false;
        Platform::HttpResponse response;
    };
    // Shared by the coroutine and the HTTP callback, so a late answer still has valid memory to
    // write to if the coroutine is already gone.
    auto answer = std::make_shared<Answer>();
    Platform::HttpRequestOptions options;
    options.maxBodyBytes = kMaxAnswerBytes;
    Platform::Http::Get(
        REQUEST_INFO_URL(),
        [answer](const Platform::HttpResponse& r) {
            // The response is stored before done is set, since done is what the waiting coroutine
            // tests.
            answer->response = r;
            answer->done = true;
        },
        options);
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
        // Only a parsed record replaces m_Info; after a failed request or an unreadable body, the
        // earlier record and m_IsHasInfo stay as they were.
        if (auto info = m_Jsoner.FromJson<CountryInfoIP>(answer->response.body)) {
            m_Info = std::move(*info);
            m_IsHasInfo = true;
            ok = true;
        } else {
            Debug::Log("Error get location info: the answer is not a location record");
        }
    }
    if (callback)
        callback(ok);
}

} // namespace Kelvo
