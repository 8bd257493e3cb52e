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
    if (now - tickStart_ < kSecond) return;  // unsigned: correct across the 49-day wrap
    // The next second starts now: after a long stall the clock resumes rather than racing to catch up.
    tickStart_ = now;
    ++seconds_;
    for (int page = 0; page < 2; ++page) {
        host_.RefreshStatus();
        host_.Flip();
    }
}

}  // namespace BOARD
