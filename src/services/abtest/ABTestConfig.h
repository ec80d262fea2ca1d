#pragma once
// One dated A/B test: its groups, their weights, and who takes part.
#include "platform/reflect/Fields.h"

#include <string>
#include <vector>

namespace Kelvo {

struct ABTestConfig {
    // Unique; the part after the last "_" is the test date, yyyyMMdd.
    std::string KeyName;
    bool IsActive = false;
    bool IsOnlyNewInstall = false;
    bool IsOverride = false;
    // Group event names in group order, each ending "_v" and the group's version.
    std::vector<std::string> ListEventsAB;
    std::vector<int> ListRandomRatio;
    int DefaultValue = 0;
    bool IsForceValue = false;
    int ForceValue = 0;

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(ABTestConfig, KeyName), KELVO_FIELD(ABTestConfig, IsActive),
            KELVO_FIELD(ABTestConfig, IsOnlyNewInstall), KELVO_FIELD(ABTestConfig, IsOverride),
            KELVO_FIELD(ABTestConfig, ListEventsAB), KELVO_FIELD(ABTestConfig, ListRandomRatio),
            KELVO_FIELD(ABTestConfig, DefaultValue), KELVO_FIELD(ABTestConfig, IsForceValue),
            KELVO_FIELD(ABTestConfig, ForceValue));
    }
};

} // namespace Kelvo
