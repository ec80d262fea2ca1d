/*
 * Counts sent events by reading, raising and saving a stored number, with a missing key read as 0.
 */
#include "services/analytics/EventCountModule.h"

namespace Kelvo {

int EventCountModule::IncreaseCount(std::string_view eventID) {
    const std::string key = GetSaveKey(eventID);
    const int count = m_Data.GetInt(key, 0) + 1;
    m_Data.SetInt(key, count);
    return count;
}

} // namespace Kelvo
