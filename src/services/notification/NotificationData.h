#pragma once
// The reminders' configuration: general messages and the list of reminders with their delays.
#include "platform/reflect/Fields.h"

#include <string>
#include <vector>

namespace _KelvoModules {

enum class NotificationTimeType { Second = 0, Hour = 1, Day = 2 };

struct NotificationInfo {
    std::string message; // empty: a random general message
    float time = 0.0f;
    NotificationTimeType timeType = NotificationTimeType::Second;

    // The delay in seconds: time in the unit its type names.
    double DelaySeconds() const;

    static constexpr auto Fields() {
        return Kelvo::Platform::FieldList(KELVO_FIELD(NotificationInfo, message),
                                          KELVO_FIELD(NotificationInfo, time),
                                          KELVO_FIELD(NotificationInfo, timeType));
    }
};

struct NotificationData {
    std::vector<std::string> listMgs;
    std::vector<NotificationInfo> listInfo;

    static constexpr auto Fields() {
        return Kelvo::Platform::FieldList(KELVO_FIELD(NotificationData, listMgs),
                                          KELVO_FIELD(NotificationData, listInfo));
    }
};

} // namespace _KelvoModules
