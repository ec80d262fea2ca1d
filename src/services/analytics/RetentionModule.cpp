/*
 * Tracks retention with two counters: dates on which an update ran, and days elapsed since the
 * first update. Both start at 1 and are saved with the first and last times as tick text.
 */
#include "services/analytics/RetentionModule.h"

#include "platform/engine/Log.h"

#include <charconv>
#include <optional>
#include <string>

namespace Kelvo {
namespace {
// Accepts only text that is a number to its last character; "12x" and empty text give nullopt.
std::optional<std::int64_t> ParseTicks(const std::string& text) {
    std::int64_t ticks = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return ticks;
}
} // namespace

void RetentionModule::UpdateTimeNow() {
    const DateTime now = m_Time.GetTimeNowToLocal();
    const std::string nowText = std::to_string(now.ticks);
    DateTime first = now;
    DateTime last = now;
    if (!m_Data.HasKey(FIRST_TIME_KEY)) {
        m_Data.SetString(FIRST_TIME_KEY, nowText);
        m_Data.SetString(LAST_TIME_KEY, nowText);
    } else {
        const auto firstTicks = ParseTicks(m_Data.GetString(FIRST_TIME_KEY, nowText));
        const auto lastTicks = ParseTicks(m_Data.GetString(LAST_TIME_KEY, nowText));
        // Leaves before any field or stored value changes, so unreadable dates aren't overwritten.
        if (!firstTicks || !lastTicks) {
            Platform::Debug::LogError("Retention dates are not tick counts; retention not updated");
            return;
        }
        first = DateTime::FromTicks(*firstTicks);
        last = DateTime::FromTicks(*lastTicks);
    }
    m_FirstTime = first;
    m_LastTime = last;
    m_CountDate = m_Data.GetInt(COUNT_DATE_KEY, 1);
    m_CountDay = m_Data.GetInt(COUNT_DAY_KEY, 1);
    // Adds one however long the gap was. With a first update on Monday and the next three whole
    // days later, m_CountDate goes from 1 to 2 while m_CountDay becomes 4.
    if (m_LastTime.DayNumber() != now.DayNumber())
        ++m_CountDate;
    m_Data.SetString(LAST_TIME_KEY, nowText);
    const std::int64_t days = now.WholeDaysSince(m_FirstTime);
    // A clock set back before the first time gives a negative number, and the stored day count
    // then stays.
    if (days >= 0)
        m_CountDay = static_cast<int>(days + 1);
    m_Data.SetInt(COUNT_DATE_KEY, m_CountDate);
    m_Data.SetInt(COUNT_DAY_KEY, m_CountDay);
}

} // namespace Kelvo
