// The millisecond tick source of animated transforms and motion paths. Objects take it at construction
// so that tests can drive time by hand; an empty clock means the process-wide default.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds as a wrapping 32-bit count; only unsigned differences between two readings matter.
using LuClock = std::function<uint32_t()>;

namespace PIXMILL {

// Milliseconds of a monotonic clock (never goes back, wraps after about 49 days).
uint32_t MonotonicMilliseconds();
// The clock used by objects made without one: MonotonicMilliseconds unless replaced (the kernel may
// install the platform's tick count). Replacing it does not affect objects made before.
LuClock DefaultClock();
void SetDefaultClock(LuClock clock);
// `clock` when set, else DefaultClock().
LuClock ClockOrDefault(LuClock clock);

}  // namespace PIXMILL
