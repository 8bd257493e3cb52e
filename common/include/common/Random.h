// The one random number generator of the program. Seeded from SORVALY_SEED when set (reproducible
// games and tests), otherwise from the clock and the process.
#pragma once

#include <cstdint>

namespace COMMON {

// A uniform integer from low to high, both included. Answers low when high <= low.
int RandomRange(int low, int high);
// A uniform real from 0 (included) to 1 (excluded).
double RandomProb();
// Restarts the generator from a fixed seed (tests use it between cases).
void SeedRandom(uint64_t seed);

}  // namespace COMMON
