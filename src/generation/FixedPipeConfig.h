#pragma once
// From which level on, and how many, tiles start locked in their solved position.
#include "platform/reflect/Fields.h"

#include <vector>

namespace Kelvo {

struct FixedPipeInfo {
    bool isActive = false;
    int startLevel = 0;
    float minPercent = 0.0f;
    float maxPercent = 0.0f;

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(FixedPipeInfo, isActive), KELVO_FIELD(FixedPipeInfo, startLevel),
            KELVO_FIELD(FixedPipeInfo, minPercent), KELVO_FIELD(FixedPipeInfo, maxPercent));
    }
};

class FixedPipeConfig {
public:
    std::vector<::Kelvo::FixedPipeInfo> listFixedPipeInfo;

    // The entry of the current fixed-pipe version (clamped into the list).
    const ::Kelvo::FixedPipeInfo& FixedPipeInfo() const;
    // Active for this version and the player's level has reached its start.
    bool IsHaveFixedPipe() const;
    bool IsHaveFixedPipe(int fixedPipeVer, int level) const;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(FixedPipeConfig, listFixedPipeInfo));
    }
};

} // namespace Kelvo
