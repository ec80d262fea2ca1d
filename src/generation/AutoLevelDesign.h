#pragma once
// The settings of generated levels; one record in Pool, overwritten from the stage before each level.
#include "framework/IData.h"
#include "platform/reflect/Fields.h"

#include <cstdint>

namespace Kelvo {

struct AutoLevelDesign : IData {
    bool isRenewLevel = true;
    bool isSinglePath = false;
    std::int32_t oppositeNumber = 5;
    float minPathRatio = 0.5f;
    float shuffleRatio = 0.8f;
    float maxMoveRatio = 1.5f;

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(AutoLevelDesign, isRenewLevel), KELVO_FIELD(AutoLevelDesign, isSinglePath),
            KELVO_FIELD(AutoLevelDesign, oppositeNumber), KELVO_FIELD(AutoLevelDesign, minPathRatio),
            KELVO_FIELD(AutoLevelDesign, shuffleRatio), KELVO_FIELD(AutoLevelDesign, maxMoveRatio));
    }
};

} // namespace Kelvo
