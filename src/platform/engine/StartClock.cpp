#include "platform/engine/StartClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Kelvo::Platform {
namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program's static objects are made: as early as code of this program runs.
const Clock::time_point g_Init = Clock::now();

// How long before g_Init the kernel started the process; 0 when /proc does not tell.
double LoaderMs() {
    static const double ms = [] {
        std::ifstream in("/proc/self/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Field 22 (start time in clock ticks since boot) counts from after the command's closing ')'.
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            return 0.0;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        for (int i = 3; i < 22 && fields >> field; ++i) {
        }
        unsigned long long ticks = 0;
        if (!(fields >> ticks))
            return 0.0;
        timespec boot{};
        clock_gettime(CLOCK_BOOTTIME, &boot);
        const double nowMs = static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) / 1e6;
        const double startMs = static_cast<double>(ticks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
        const double sinceInit = std::chrono::duration<double, std::milli>(Clock::now() - g_Init).count();
        const double before = nowMs - startMs - sinceInit;
        return before > 0.0 ? before : 0.0;
    }();
    return ms;
}

std::vector<std::pair<std::string, double>>& Steps() {
    static std::vector<std::pair<std::string, double>> steps;
    return steps;
}

} // namespace

double StartClock::SinceInit() {
    return std::chrono::duration<double, std::milli>(Clock::now() - g_Init).count();
}

double StartClock::SinceProcessStart() {
    return LoaderMs() + SinceInit();
}

void StartClock::Mark(std::string_view step) {
    Steps().emplace_back(std::string(step), SinceInit());
}

std::string StartClock::Report() {
    std::string out;
    char line[160];
    for (const auto& [step, ms] : Steps()) {
        std::snprintf(line, sizeof line, "%s: %.1f ms\n", step.c_str(), ms);
        out += line;
    }
    return out;
}

} // namespace Kelvo::Platform
