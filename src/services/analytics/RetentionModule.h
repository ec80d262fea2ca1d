#pragma once
// Retention days for the analytics events: "Dx", the number of distinct calendar days with a
// successful time check (the first is 1), and "Dy", the day number since the first one (the first
// is 1). Both read 1 until the first time check of a run.
#include "persistence/IDataService.h"
#include "services/time/DateTime.h"
#include "services/time/TimeServerModule.h"

#include <string_view>

namespace Kelvo {

class RetentionModule {
public:
    static constexpr std::string_view FIRST_TIME_KEY = "Retention.FirstTime";
    static constexpr std::string_view LAST_TIME_KEY = "Retention.LastTime";
    static constexpr std::string_view COUNT_DATE_KEY = "Retention.CountDate";
    static constexpr std::string_view COUNT_DAY_KEY = "Retention.CountDay";

    RetentionModule(IDataService& data, ITimeServer& time) : m_Data(data), m_Time(time) {}

    // After each successful time check. A stored date that is not a tick count fails the update (logged).
    void UpdateTimeNow();
    int GetCountDate() const { return m_CountDate; }
    int GetCountDay() const { return m_CountDay; }

private:
    IDataService& m_Data;
    ITimeServer& m_Time;
    DateTime m_FirstTime;
    DateTime m_LastTime;
    int m_CountDate = 1;
    int m_CountDay = 1;
};

} // namespace Kelvo
