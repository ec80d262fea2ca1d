#pragma once
// The engine log: a level filter for what is written out, and listeners that see every message.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelvo::Platform {

// Ordered by severity from most to least severe; the filter lets through types up to and including it.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Debug {
public:
    using Listener = std::function<void(LogType type, const std::string& message)>;

    static void Log(std::string_view message) { Write(LogType::Log, message); }
    static void LogWarning(std::string_view message) { Write(LogType::Warning, message); }
    static void LogError(std::string_view message) { Write(LogType::Error, message); }
    static void LogException(std::string_view message) { Write(LogType::Exception, message); }
    static void LogAssertion(std::string_view message) { Write(LogType::Assert, message); }
    static void Write(LogType type, std::string_view message);

    // Which messages reach the output sink. Exceptions always pass; Log passes only at the Log filter.
    static void SetFilter(LogType filter);
    static LogType Filter();
    static bool PassesFilter(LogType type);

    // Every message reaches every listener, whatever the filter says.
    static int AddListener(Listener listener);
    static void RemoveListener(int handle);

    // Where filtered messages go (stderr by default). Tests may silence or capture it.
    static void SetSink(std::function<void(LogType, const std::string&)> sink);
    static void ResetSink();

    static const char* TypeName(LogType type);

    // While set, messages written on the calling thread are kept here instead of going out: work
    // moved to another thread hands them back to be written where the work would have run.
    using Captured = std::vector<std::pair<LogType, std::string>>;
    static void CaptureThread(Captured* into);
};

} // namespace Kelvo::Platform
