// The game clock: whole seconds since the deal, advanced by the frame loop once per 1000 ms of the
// host's tick count while not paused. Each new second refreshes the status counters in both pages.
#pragma once

#include <cstdint>

#include "board/BoardHost.h"

namespace BOARD {

class GameClock {
public:
    explicit GameClock(IBOARDHOST& host) : host_(host) {}

    // Seconds = 0, the tick timer restarts now, paused as given.
    void Reset(bool paused);
    // Time spent paused never counts; the part of a second already run before the pause does, so
    // that pausing and unpausing again and again cannot hold the clock back.
    void Pause(bool paused);
    // Called every frame of a game screen.
    void Tick();

    uint32_t Seconds() const { return seconds_; }
    // Milliseconds from the tick count `now` until the next second is due (0: due now).
    uint32_t MsToNextSecond(uint32_t now) const;
    // A loaded game brings its clock along.
    void SetSeconds(uint32_t seconds) { seconds_ = seconds; }
    bool Paused() const { return paused_; }

private:
    static constexpr uint32_t kSecond = 1000;

    IBOARDHOST& host_;
    uint32_t seconds_ = 0;
    bool paused_ = false;
    uint32_t tickStart_ = 0;  // host tick count when the current second began
    uint32_t carried_ = 0;    // milliseconds of the current second run before the pause
};

}  // namespace BOARD
