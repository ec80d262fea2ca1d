#include "services/time/DateTime.h"

#include "platform/device/Device.h"

#include <cstdio>
#include <ctime>

namespace Kelvo {
namespace {

// Rounds toward negative infinity, where plain division rounds toward zero: -1 over 86400 gives
// -1, so a moment just before an epoch falls in the previous day.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Seconds east of UTC of the local zone at the universal moment `utcTicks`.
std::int64_t LocalOffsetSeconds(std::int64_t utcTicks) {
    const std::time_t t =
        static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond));
    std::tm local{};
    // If the zone lookup fails, local time equals universal time.
    if (!localtime_r(&t, &local))
        return 0;
    return local.tm_gmtoff;
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
    // Counts from 0000-03-01, so the leap day ends each year, in eras of 400 years or 146097 days.
    // For day 0, z is 719468, era 4, yoe 369 and doy 306; mp 10 then maps to January, which
    // belongs to the next civil year, giving 1970-01-01.
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
}

} // namespace

DateTime DateTime::UtcFrom(std::chrono::system_clock::time_point instant) {
    const auto units =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            instant.time_since_epoch());
    return DateTime{kUnixEpochTicks + units.count()};
}

DateTime DateTime::UtcNow() {
    return UtcFrom(Platform::Device::Now());
}

DateTime DateTime::Now() {
    return UtcNow().ToLocal();
}

DateTime DateTime::ToLocal() const {
    return DateTime{ticks + LocalOffsetSeconds(ticks) * kTicksPerSecond};
}

DateTime DateTime::ToUniversal() const {
    // The offset belongs to the universal moment, which is what is being looked for: guess, then correct.
    const std::int64_t guess = ticks - LocalOffsetSeconds(ticks) * kTicksPerSecond;
    // The second lookup matters near a clock change, where the local ticks read as universal can
    // fall on the other side of it.
    return DateTime{ticks - LocalOffsetSeconds(guess) * kTicksPerSecond};
}

std::int64_t DateTime::DayNumber() const {
    return FloorDiv(ticks, kTicksPerDay);
}

std::string DateTime::ToString() const {
    const std::int64_t unixTicks = ticks - kUnixEpochTicks;
    const std::int64_t days = FloorDiv(unixTicks, kTicksPerDay);
    const std::int64_t secondOfDay = FloorDiv(unixTicks - days * kTicksPerDay, kTicksPerSecond);
    int y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    char text[64]; // room for any int year and unsigned month and day
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", m, d, y,
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return text;
}

} // namespace Kelvo
