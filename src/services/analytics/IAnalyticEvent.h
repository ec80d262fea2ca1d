#pragma once
// One analytics back end. The hub hands every event and user property to each back end in turn.
#include "services/analytics/AnalyticParams.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvo {

class IAnalyticEvent {
public:
    virtual ~IAnalyticEvent() = default;

    virtual void Init() = 0;
    virtual void PushCachedEvents() = 0;
    virtual void PushEvent(const std::string& eventName, float value, const AnalyticParams& param) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;

    // A disabled back end ignores everything.
    bool IsDisable() const { return m_IsDisable; }
    void SetIsDisable(bool isDisable) { m_IsDisable = isDisable; }

private:
    bool m_IsDisable = false;
};

// An event kept until its SDK is ready.
struct AnalyticEventData {
    std::string eventName;
    float value = 1.0f;
    AnalyticParams param;
};

// Events held while a back end's SDK is not up yet. An SDK that never comes up must not make a long
// run grow without end, so only the most recent kMaxCachedEvents are kept.
inline constexpr std::size_t kMaxCachedEvents = 500;

inline void CacheEvent(std::vector<AnalyticEventData>& cache, AnalyticEventData event) {
    if (cache.size() >= kMaxCachedEvents)
        cache.erase(cache.begin(), cache.begin() + static_cast<long>(cache.size() - kMaxCachedEvents + 1));
    cache.push_back(std::move(event));
}

} // namespace Kelvo
