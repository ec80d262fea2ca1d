#pragma once
// The program's log messages, kept in memory for the support log file.
#include "platform/engine/Log.h"
#include "platform/reflect/Fields.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Kelvo {

struct Logs {
    std::string condition; // the message
    std::string stackTrace;
    Platform::LogType type = Platform::LogType::Log;
    std::string dateTime; // local time of the message, in the locale's default form

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(Logs, condition), KELVO_FIELD(Logs, stackTrace),
                                   KELVO_FIELD(Logs, type), KELVO_FIELD(Logs, dateTime));
    }
};

// One list for the whole process holding the most recent kMaxLogs messages, so a long run does not
// grow without end. Main thread only, like the log itself.
class SaveLog {
public:
    static constexpr std::size_t kMaxLogs = 1000;

    static void AddLog(Logs log) {
        if (listLogs.size() >= kMaxLogs)
            listLogs.erase(listLogs.begin(),
                           listLogs.begin() + static_cast<long>(listLogs.size() - kMaxLogs + 1));
        listLogs.push_back(std::move(log));
    }
    static const std::vector<Logs>& GetLog() { return listLogs; }
    // The current local time in the default date-time form of the user's locale, for Logs::dateTime.
    static std::string CurrentDateTimeText();

private:
    static inline std::vector<Logs> listLogs;
};

} // namespace Kelvo
