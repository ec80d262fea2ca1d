#pragma once
// How often each analytics event was sent on this install, kept in the plain store.
#include "persistence/IDataService.h"

#include <string>
#include <string_view>

namespace Kelvo {

class EventCountModule {
public:
    static constexpr std::string_view COUNT_PREFIX = "EventCount.";

    explicit EventCountModule(IDataService& data) : m_Data(data) {}

    static std::string GetSaveKey(std::string_view eventID) {
        return std::string(COUNT_PREFIX) + std::string(eventID);
    }
    int GetCount(std::string_view eventID) { return m_Data.GetInt(GetSaveKey(eventID), 0); }
    // The new count, this send included.
    int IncreaseCount(std::string_view eventID);
    void ResetCount(std::string_view eventID) { m_Data.SetInt(GetSaveKey(eventID), 0); }

private:
    IDataService& m_Data;
};

} // namespace Kelvo
