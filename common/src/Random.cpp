// The program's one random number generator: a 64-bit Mersenne Twister shared by every caller.
#include "common/Random.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>

namespace COMMON {
namespace {

struct Generator {
    std::mutex mutex;
    std::mt19937_64 engine;

    Generator() { engine.seed(InitialSeed()); }

    // SORVALY_SEED (decimal) makes runs reproducible; otherwise the clock and the process id differ
    // between runs.
    static uint64_t InitialSeed() {
        if (const char* text = std::getenv("SORVALY_SEED"); text && *text) {
            char* end = nullptr;
            unsigned long long value = std::strtoull(text, &end, 10);
            if (end && *end == '\0') return value;
        }
        uint64_t clock = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        return clock ^ (static_cast<uint64_t>(::getpid()) << 32) ^ 0x9E3779B97F4A7C15ULL;
    }
};

Generator& TheGenerator() {
    static Generator generator;
    return generator;
}

}  // namespace

int RandomRange(int low, int high) {
    if (high <= low) return low;
    // Rejection sampling over the whole 64-bit output: values in the incomplete last block are drawn
    // again, so every result in the range is equally likely.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - static_cast<int64_t>(low)) + 1;
    const uint64_t reject = (0 - span) % span;  // 2^64 mod span
    Generator& g = TheGenerator();
    std::lock_guard lock(g.mutex);
    uint64_t draw;
    do {
        draw = g.engine();
    } while (draw < reject);
    return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(draw % span));
}

double RandomProb() {
    Generator& g = TheGenerator();
    std::lock_guard lock(g.mutex);
    // The top 53 bits give every double in [0, 1) on a 2^-53 grid.
    return static_cast<double>(g.engine() >> 11) * (1.0 / 9007199254740992.0);
}

void SeedRandom(uint64_t seed) {
    Generator& g = TheGenerator();
    std::lock_guard lock(g.mutex);
    g.engine.seed(seed);
}

}  // namespace COMMON
