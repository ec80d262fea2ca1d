/*
 * Supplies the parts of the progress record that need more than a field access: the last play time
 * as text, the choice of when to ask for a rating, and haptic feedback. Times go through one pair
 * of functions that write and read the same fixed text form in local time. The rating check
 * changes the record itself, so the record has to be saved afterwards for the answer to last.
 */
#include "persistence/PlayerSecret.h"

#include "framework/Pool.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "puzzle/Game.h"

#include <algorithm>
#include <ctime>

namespace Kelvo {
namespace {
constexpr int kRatingLastLevel = 60;
constexpr int kRatingEvery = 20;
} // namespace

std::string FormatLocalDateTime(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return std::string(text, n);
}

std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view text) {
    static constexpr std::string_view kShape = "00/00/0000 00:00:00";
    if (text.size() != kShape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the shape stands for any digit; every other character must match exactly. This
        // is what lets number() below read fixed columns without checking them again.
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i])
            return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t width) {
        int v = 0;
        for (std::size_t i = at; i < at + width; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    // The clock counts nanoseconds in 64 bits: it cannot name times much before 1678 or after 2262.
    if (const int year = number(6, 4); year < 1700 || year > 2200)
        return std::nullopt;
    std::tm local{};
    local.tm_mon = number(0, 2) - 1;
    local.tm_mday = number(3, 2);
    local.tm_year = number(6, 4) - 1900;
    local.tm_hour = number(11, 2);
    local.tm_min = number(14, 2);
    local.tm_sec = number(17, 2);
    // A value of -1 leaves it to mktime to work out whether daylight saving time applies at that
    // date.
    local.tm_isdst = -1;
    // mktime corrects its argument in place, so it gets a copy and the fields as written stay for
    // the comparison.
    std::tm normalised = local;
    const std::time_t t = std::mktime(&normalised);
    // mktime rolls impossible dates over (02/30 -> 03/02); such a text names no real time.
    if (t == -1 || normalised.tm_mon != local.tm_mon || normalised.tm_mday != local.tm_mday ||
        normalised.tm_hour != local.tm_hour || normalised.tm_min != local.tm_min ||
        normalised.tm_sec != local.tm_sec)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

void PlayerSecret::SaveLastPlayTime() {
    lastPlayTime = FormatLocalDateTime(std::chrono::system_clock::now());
}

std::chrono::system_clock::time_point PlayerSecret::GetLastPlayDateTime() const {
    if (lastPlayTime) {
        if (const auto parsed = ParseLocalDateTime(*lastPlayTime))
            return *parsed;
    }
    return std::chrono::system_clock::now();
}

bool PlayerSecret::IsShowPopupRating() {
    if (!listLevelShowHint)
        listLevelShowHint.emplace();
    if (isClickedRate)
        return false;
    auto& shown = *listLevelShowHint;
    // Levels 20, 40 and 60 qualify, once each: at level 40 the first call records 40 and answers
    // true, the next finds 40 in the list and answers false.
    if (level > kRatingLastLevel || std::find(shown.begin(), shown.end(), level) != shown.end())
        return false;
    if (level % kRatingEvery != 0)
        return false;
    shown.push_back(level);
    return true;
}

int PlayerSecret::GetShowPopupRatingCount() const {
    return listLevelShowHint ? static_cast<int>(listLevelShowHint->size()) : 0;
}

void PlayerSecret::Vibrate(HapticTypes hapticType) const {
    if (!isVibrateOn || !Pool::Get<Game>()->isHaveVibrate)
        return;
    Platform::Engine* engine = Platform::Engine::Current();
    if (!engine)
        return;
    // These starting values hold only for a number that matches no enumerator; the cases below
    // cover all eight.
    float strength = 0.5f;
    int ms = 40;
    switch (hapticType) {
    case HapticTypes::Selection:
    case HapticTypes::SoftImpact:
        strength = 0.2f;
        ms = 15;
        break;
    case HapticTypes::LightImpact:
        strength = 0.3f;
        ms = 20;
        break;
    case HapticTypes::MediumImpact:
        strength = 0.5f;
        ms = 30;
        break;
    case HapticTypes::HeavyImpact:
        strength = 0.8f;
        ms = 40;
        break;
    case HapticTypes::Success:
        strength = 0.6f;
        ms = 60;
        break;
    case HapticTypes::Warning:
        strength = 0.7f;
        ms = 80;
        break;
    case HapticTypes::Failure:
        strength = 0.9f;
        ms = 120;
        break;
    }
    engine->audio().Vibrate(strength, ms);
}

} // namespace Kelvo
