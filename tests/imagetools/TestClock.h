// A hand-driven millisecond clock for the image tools' animated objects.
#pragma once

#include <cstdint>
#include <memory>

#include "imagetools/Clock.h"

class TestClock {
public:
    LuClock Source() const {
        auto now = now_;
        return [now] { return *now; };
    }
    void Set(uint32_t ms) { *now_ = ms; }
    void Advance(uint32_t ms) { *now_ += ms; }

private:
    std::shared_ptr<uint32_t> now_ = std::make_shared<uint32_t>(0);
};

// Counts the notifications an event source broadcasts.
#include "common/Events.h"

class NotificationCounter : public LuEvent {
public:
    int count = 0;
    int lastMessage = -100;

protected:
    void OnNotify(LuEvent*, int message) override {
        ++count;
        lastMessage = message;
    }
};
