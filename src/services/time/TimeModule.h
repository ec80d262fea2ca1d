#pragma once
// Splits a duration into days, hours, minutes and seconds and writes it as "hh:mm:ss".
#include <string>

namespace Kelvo {

class ITimeService {
public:
    virtual ~ITimeService() = default;
    virtual void SetTotalSeconds(int totalSeconds) = 0;
    virtual int GetSeconds() const = 0;
    virtual int GetMinutes() const = 0;
    virtual int GetHours() const = 0;
    virtual std::string GetTimeString(bool withSpace) const = 0;
};

class TimeModule final : public ITimeService {
public:
    void SetTotalSeconds(int totalSeconds) override;
    int GetSeconds() const override { return seconds; }
    int GetMinutes() const override { return minutes; }
    int GetHours() const override { return hours; }
    int GetDays() const { return days; }
    // The days lead only when there is at least one whole day.
    std::string GetTimeString(bool withSpace) const override;

private:
    long long totalSeconds = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    static constexpr const char* split = ":";
    static constexpr const char* split2 = " : ";
};

} // namespace Kelvo
