/*
 * Plain tuning values with ready defaults, plus a compile-time list of the fields that lets
 * generic code walk them without naming each one.
 */
#pragma once
// Timing of the level intros and the cloud transition.
#include "platform/Platform.h"

namespace Kelvo {

struct LevelIntroConfig {
    float delayTime = 0.05f;
    float dropDownTime = 0.4f;
    // This ease reaches the end value early and rebounds before resting, all within dropDownTime.
    Ease dropDownEase = Ease::OutBounce;
    float moveUpTime = 0.35f;
    // This ease overshoots the end value slightly, then settles back.
    Ease moveUpEase = Ease::OutBack;
    float fadeInTime = 0.6f;
    // A factor, not a time: 1.25 means a quarter more than the unscaled size.
    float cameraSizeScale = 1.25f;
    Ease fadeInEase = Ease::OutQuad;
    float fadeInCloudTime = 0.8f;
    Ease fadeInCloudEase = Ease::OutQuad;
    float showCloudTime = 1.2f;
    float cloudRate = 1.0f;
    float cloudDelayScale = 0.5f;
    float cloudStartSpeed = 4.0f;

    // Each member above is listed here; a new one stays invisible to users of the list until it is
    // added too.
    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(LevelIntroConfig, delayTime), KELVO_FIELD(LevelIntroConfig, dropDownTime),
            KELVO_FIELD(LevelIntroConfig, dropDownEase), KELVO_FIELD(LevelIntroConfig, moveUpTime),
            KELVO_FIELD(LevelIntroConfig, moveUpEase), KELVO_FIELD(LevelIntroConfig, fadeInTime),
            KELVO_FIELD(LevelIntroConfig, cameraSizeScale), KELVO_FIELD(LevelIntroConfig, fadeInEase),
            KELVO_FIELD(LevelIntroConfig, fadeInCloudTime), KELVO_FIELD(LevelIntroConfig, fadeInCloudEase),
            KELVO_FIELD(LevelIntroConfig, showCloudTime), KELVO_FIELD(LevelIntroConfig, cloudRate),
            KELVO_FIELD(LevelIntroConfig, cloudDelayScale), KELVO_FIELD(LevelIntroConfig, cloudStartSpeed));
    }
};

} // namespace Kelvo
