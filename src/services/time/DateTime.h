#pragma once
// A calendar date-time as a tick count: 100-nanosecond units since 0001-01-01 00:00:00 of the
// calendar it is read in (local or universal). Stored retention dates are these counts as decimal text.
#include <chrono>
#include <cstdint>
#include <string>

namespace Kelvo {

struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // 1970-01-01 00:00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;

    static DateTime FromTicks(std::int64_t t) { return DateTime{t}; }
    // The universal date-time of an instant, and of Unix seconds.
    static DateTime UtcFrom(std::chrono::system_clock::time_point instant);
    static DateTime FromUnixSeconds(std::int64_t seconds) {
        return DateTime{kUnixEpochTicks + seconds * kTicksPerSecond};
    }
    // The device clock, as local and as universal time.
    static DateTime Now();
    static DateTime UtcNow();

    // Between universal and local time, with the local zone's offset at that moment.
    DateTime ToLocal() const;
    DateTime ToUniversal() const;

    // Day number of the calendar date (midnight ticks / ticks per day).
    std::int64_t DayNumber() const;
    // Whole days from `earlier` to this, truncated toward zero.
    std::int64_t WholeDaysSince(const DateTime& earlier) const {
        return (ticks - earlier.ticks) / kTicksPerDay;
    }

    // "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

} // namespace Kelvo
