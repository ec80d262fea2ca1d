#pragma once
// Start-up figures: how long the program took from its start to each named step and to its first
// frame on screen (--first-frame-time).
#include <string>
#include <string_view>

namespace Kelvo::Platform {

class StartClock {
public:
    // Milliseconds since the process was started (exec), as far as the system tells it (to 10 ms);
    // since the program's own initialisation where it does not.
    static double SinceProcessStart();
    // Milliseconds since the program's own initialisation (after the dynamic loader was done).
    static double SinceInit();
    // Remembers a step that has just finished.
    static void Mark(std::string_view step);
    // The steps so far, one "step: N ms" per line (cumulative, since the program's initialisation).
    static std::string Report();
};

} // namespace Kelvo::Platform
