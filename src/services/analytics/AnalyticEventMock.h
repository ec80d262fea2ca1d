#pragma once
// The back end for test builds and the development environment: it only logs.
#include "persistence/IJsonService.h"
#include "services/analytics/IAnalyticEvent.h"

namespace Kelvo {

class AnalyticEventMock final : public IAnalyticEvent {
public:
    explicit AnalyticEventMock(IJsonService& json) : m_Json(json) {}

    void Init() override {}
    void PushCachedEvents() override {}
    void PushEvent(const std::string& eventName, float value, const AnalyticParams& param) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;

private:
    IJsonService& m_Json;
};

} // namespace Kelvo
