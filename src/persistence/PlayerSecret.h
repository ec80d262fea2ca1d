#pragma once
// The player's progress record, kept as JSON in the encrypting store.
#include "framework/IData.h"
#include "platform/reflect/Fields.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

enum class HapticTypes {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    SoftImpact
};

struct PlayerSecret : IData {
    static constexpr std::string_view DATE_TIME_FORMAT = "MM/dd/yyyy HH:mm:ss";
    // Levels run from 1 to this; far beyond any player, and level arithmetic cannot overflow below it.
    static constexpr int kMaxLevel = 1'000'000;

    std::optional<std::string> lastVersion;
    std::optional<std::string> lastPlayTime; // local time, DATE_TIME_FORMAT
    int gold = 0;
    int level = 1;
    int levelTracking = 1;
    int levelFirstTime = 0;
    // Empty only when a stored record held null; the first rating check recreates it.
    std::optional<std::vector<int>> listLevelShowHint = std::vector<int>{};
    bool isClickedRate = false;
    bool isSoundOn = false;
    bool isVibrateOn = false;

    void AddLevel() {
        if (level < kMaxLevel)
            ++level;
    }
    void SaveLastPlayTime();
    // lastPlayTime as a time point; now when it does not read as DATE_TIME_FORMAT local time.
    std::chrono::system_clock::time_point GetLastPlayDateTime() const;
    // Whether to offer the rating popup at the current level; records the level when it answers true.
    bool IsShowPopupRating();
    int GetShowPopupRatingCount() const;
    // A haptic signal, only when the player allows it and the game has haptics switched on.
    void Vibrate(HapticTypes hapticType) const;

    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(PlayerSecret, lastVersion), KELVO_FIELD(PlayerSecret, lastPlayTime),
            KELVO_FIELD(PlayerSecret, gold), KELVO_FIELD(PlayerSecret, level),
            KELVO_FIELD(PlayerSecret, levelTracking), KELVO_FIELD(PlayerSecret, levelFirstTime),
            KELVO_FIELD(PlayerSecret, listLevelShowHint), KELVO_FIELD(PlayerSecret, isClickedRate),
            KELVO_FIELD(PlayerSecret, isSoundOn), KELVO_FIELD(PlayerSecret, isVibrateOn));
    }
};

// Local time as DATE_TIME_FORMAT text, and back (nullopt when the text is not exactly that form or
// names no real time).
std::string FormatLocalDateTime(std::chrono::system_clock::time_point time);
std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view text);

} // namespace Kelvo
