#pragma once
// Counts heap allocations made by this benchmark program (the global allocation functions are
// replaced in AllocationCounter.cpp), so a benchmark can show how many a step makes.
#include <cstdint>

namespace Kelvo::Bench {

// Allocations since the program started.
std::uint64_t AllocationCount();

} // namespace Kelvo::Bench
