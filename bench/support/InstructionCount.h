// Counting a stretch of a benchmark in instructions, when it runs under callgrind: a figure the machine's
// noise cannot move, where CPU time on a shared machine cannot tell two near-equal costs apart.
// Each stretch's count is dumped under the figure's name and what to divide it by ("GameIdleInstructions
// PerTick 10": ten clock ticks); scripts/instruction-counts.sh reads the dumps and prints the medians.
// Without valgrind's header, or not under valgrind, nothing is counted.
#pragma once

#include <cstdint>
#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SORVALY_BENCH_CAN_COUNT 1
#endif

namespace appbench {

// Whether the run is counted in instructions (it runs under valgrind).
inline bool CountingInstructions() {
#ifdef SORVALY_BENCH_CAN_COUNT
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

// The count of a stretch begins here...
inline void StartCount() {
#ifdef SORVALY_BENCH_CAN_COUNT
    CALLGRIND_ZERO_STATS;
#endif
}

// ...and is dumped here, under the figure's name and the times what it counts happened in the stretch.
inline void DumpCount([[maybe_unused]] const char* figure, [[maybe_unused]] uint32_t times) {
#ifdef SORVALY_BENCH_CAN_COUNT
    char name[96];
    std::snprintf(name, sizeof name, "%s %u", figure, times);
    CALLGRIND_DUMP_STATS_AT(name);
#endif
}

}  // namespace appbench
