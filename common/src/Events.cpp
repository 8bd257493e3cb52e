// Subscriptions between event objects, and waitable signals.
#include "common/Events.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

void Erase(std::vector<LuEvent*>& list, LuEvent* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

bool Holds(const std::vector<LuEvent*>& list, const LuEvent* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// Copying takes no subscriptions along: the copy starts with empty lists, so each link stays
// between the two objects that made it.
LuEvent::LuEvent(const LuEvent&) {}

// Assignment keeps the target's own links and takes none from the source.
LuEvent& LuEvent::operator=(const LuEvent&) {
    return *this;
}

// Unlinks from both sides so that no peer keeps a pointer to this object once it is gone.
LuEvent::~LuEvent() {
    for (LuEvent* receiver : receivers_) Erase(receiver->sources_, this);
    for (LuEvent* source : sources_) Erase(source->receivers_, this);
}

// A null or already subscribed receiver is ignored; both lists are updated so either end can undo
// the link.
void LuEvent::Subscribe(LuEvent* receiver) {
    if (!receiver || Holds(receivers_, receiver)) return;
    receivers_.push_back(receiver);
    receiver->sources_.push_back(this);
}

void LuEvent::Unsubscribe(LuEvent* receiver) {
    if (!receiver || !Holds(receivers_, receiver)) return;
    Erase(receivers_, receiver);
    Erase(receiver->sources_, this);
}

void LuEvent::Broadcast(int message) {
    // A receiver may unsubscribe or destroy itself or others while being notified: walk a copy and
    // skip those that are gone by the time their turn comes.
    const std::vector<LuEvent*> snapshot = receivers_;
    for (LuEvent* receiver : snapshot) {
        if (Holds(receivers_, receiver)) receiver->OnNotify(this, message);
    }
}

// Counts up from 0x8000; being atomic, concurrent callers never get the same value.
int LuEvent::GenerateUniqueMessage() {
    static std::atomic<int> next{0x8000};
    return next++;
}

LuSignal::LuSignal() : state_(std::make_shared<State>()) {}

// Setting under the mutex means a waiter cannot miss it between checking and sleeping; nothing
// here clears it.
void LuSignal::Set() {
    {
        std::lock_guard lock(state_->mutex);
        state_->set = true;
    }
    state_->cv.notify_all();
}

bool LuSignal::IsSet() const {
    std::lock_guard lock(state_->mutex);
    return state_->set;
}

bool LuSignal::Wait(unsigned milliseconds) const {
    std::unique_lock lock(state_->mutex);
    // 0xFFFFFFFF waits without a limit; otherwise the answer is whether the signal was set before
    // the time ran out.
    if (milliseconds == 0xFFFFFFFFu) {
        state_->cv.wait(lock, [&] { return state_->set; });
        return true;
    }
    return state_->cv.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return state_->set; });
}
