/*
 * Splits a second count into calendar-like parts once, in SetTotalSeconds, and formats the stored
 * parts on request.
 */
#include "services/time/TimeModule.h"

#include <cstdio>

namespace Kelvo {
namespace {
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}
} // namespace

void TimeModule::SetTotalSeconds(int s) {
    totalSeconds = s;
    days = s / 86400;
    // For 90061 seconds, days is 1 and hours is 25 - 24 = 1, which prints as "01:01:01:01".
    hours = s / 3600 - 24 * days;
    minutes = s % 3600 / 60;
    seconds = s % 60;
}

std::string TimeModule::GetTimeString(bool withSpace) const {
    const std::string sep = withSpace ? split2 : split;
    std::string text = days > 0 ? TwoDigits(days) + sep : std::string();
    return text + TwoDigits(hours) + sep + TwoDigits(minutes) + sep + TwoDigits(seconds);
}

} // namespace Kelvo
