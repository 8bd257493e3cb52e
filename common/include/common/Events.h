// Notifications between objects (LuEvent) and waitable signals (LuSignal).
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// An event source and receiver. Receivers subscribe to a source; Broadcast calls OnNotify on each
// receiver with the message. Subscriptions end automatically when either side is destroyed.
class LuEvent {
public:
    LuEvent() = default;
    LuEvent(const LuEvent&);              // a copy starts with no receivers and no sources
    LuEvent& operator=(const LuEvent&);   // keeps this object's subscriptions
    virtual ~LuEvent();

    void Subscribe(LuEvent* receiver);
    void Unsubscribe(LuEvent* receiver);
    // Calls OnNotify(this, message) on every receiver, in subscription order.
    void Broadcast(int message);
    // Sends one message to one object.
    static void Notify(LuEvent* receiver, LuEvent* sender, int message) { receiver->OnNotify(sender, message); }

    // A message number no other caller of this function gets (counting up from 0x8000).
    static int GenerateUniqueMessage();

protected:
    virtual void OnNotify(LuEvent* sender, int message) { (void)sender; (void)message; }

private:
    std::vector<LuEvent*> receivers_;
    std::vector<LuEvent*> sources_;
};

// A waitable event, shareable between threads: Set once, then every Wait returns true.
class LuSignal {
public:
    LuSignal();
    void Set();
    bool IsSet() const;
    // Waits up to `milliseconds` (0xFFFFFFFF: forever); true when the signal is set.
    bool Wait(unsigned milliseconds) const;

private:
    struct State {
        mutable std::mutex mutex;
        mutable std::condition_variable cv;
        bool set = false;
    };
    std::shared_ptr<State> state_;
};
