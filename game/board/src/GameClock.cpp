// The game clock.
#include "board/GameClock.h"

namespace BOARD {

void GameClock::Reset(bool paused) {
    paused_ = paused;
    tickStart_ = host_.Ticks();
    seconds_ = 0;
}

void GameClock::Pause(bool paused) {
    if (paused_ && !paused) tickStart_ = host_.Ticks();
    paused_ = paused;
}

void GameClock::Tick() {
    if (paused_) return;
    const uint32_t now = host_.Ticks();
    const uint32_t elapsed = now - tickStart_;  // unsigned: correct across the 49-day wrap
    if (elapsed < kSecond) return;
    // Seconds follow each other on time even when frames come late; after a long stall the clock
    // resumes from now rather than racing to catch up.
    tickStart_ = elapsed < 2 * kSecond ? tickStart_ + kSecond : now;
    ++seconds_;
    for (int page = 0; page < 2; ++page) {
        host_.RefreshStatus();
        host_.Flip();
    }
}

uint32_t GameClock::MsToNextSecond(uint32_t now) const {
    const uint32_t elapsed = now - tickStart_;
    return elapsed >= kSecond ? 0 : kSecond - elapsed;
}

}  // namespace BOARD
