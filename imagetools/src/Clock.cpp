// The default tick source of the image tools.
#include "imagetools/Clock.h"

#include <chrono>
#include <utility>

namespace PIXMILL {
namespace {
LuClock& DefaultSlot() {
    // Created on first use and shared by DefaultClock and SetDefaultClock. It starts out as the
    // monotonic millisecond counter.
    static LuClock clock = MonotonicMilliseconds;
    return clock;
}
}  // namespace

uint32_t MonotonicMilliseconds() {
    using namespace std::chrono;
    // The reference point is taken on the first call, so the counter starts near zero. The cast
    // keeps the count modulo 2^32 milliseconds, so it wraps after about 49.7 days.
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

LuClock DefaultClock() { return DefaultSlot(); }

// Passing an empty clock restores the monotonic counter instead of storing an empty one.
void SetDefaultClock(LuClock clock) { DefaultSlot() = clock ? std::move(clock) : LuClock(MonotonicMilliseconds); }

// An empty clock argument falls back to whatever default is installed at the time of the call.
LuClock ClockOrDefault(LuClock clock) { return clock ? std::move(clock) : DefaultClock(); }

}  // namespace PIXMILL
