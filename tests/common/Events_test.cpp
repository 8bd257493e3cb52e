// Event subscriptions (including objects dying mid-broadcast) and waitable signals.
#include "common/Events.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Records what it is told in a log shared by the test; can act on its turn.
class Recorder : public LuEvent {
public:
    Recorder(std::string name, std::string* log) : name_(std::move(name)), log_(log) {}
    std::function<void(LuEvent* sender)> onTurn;

protected:
    void OnNotify(LuEvent* sender, int message) override {
        *log_ += name_ + std::to_string(message) + " ";
        if (onTurn) onTurn(sender);
    }

private:
    std::string name_;
    std::string* log_;
};

TEST(LuEvent, BroadcastReachesReceiversInSubscriptionOrder) {
    std::string log;
    LuEvent source;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    source.Subscribe(&b);
    source.Subscribe(&a);
    source.Subscribe(&c);
    source.Subscribe(&a);  // a second subscription is ignored
    source.Broadcast(1);
    EXPECT_EQ(log, "b1 a1 c1 ");
    log.clear();
    source.Unsubscribe(&a);
    source.Broadcast(2);
    EXPECT_EQ(log, "b2 c2 ");
    log.clear();
    LuEvent::Notify(&a, &source, 3);
    EXPECT_EQ(log, "a3 ");
}

TEST(LuEvent, SubscriptionsEndWhenEitherSideDies) {
    std::string log;
    auto source = std::make_unique<LuEvent>();
    auto gone = std::make_unique<Recorder>("g", &log);
    Recorder stays("s", &log);
    source->Subscribe(gone.get());
    source->Subscribe(&stays);
    gone.reset();  // the receiver dies first
    source->Broadcast(1);
    EXPECT_EQ(log, "s1 ");

    // The source dies first; the receiver's destructor must not reach back into it.
    auto receiver = std::make_unique<Recorder>("r", &log);
    source->Subscribe(receiver.get());
    source.reset();
    receiver.reset();

    // A copy starts with no subscriptions of its own.
    LuEvent original;
    original.Subscribe(&stays);
    LuEvent copy(original);
    log.clear();
    copy.Broadcast(5);
    EXPECT_EQ(log, "");
    original.Broadcast(6);
    EXPECT_EQ(log, "s6 ");
}

TEST(LuEvent, ReceiversMayLeaveOrDieDuringABroadcast) {
    std::string log;
    LuEvent source;
    Recorder first("f", &log);
    auto doomed = std::make_unique<Recorder>("d", &log);
    Recorder last("l", &log);
    source.Subscribe(&first);
    source.Subscribe(doomed.get());
    source.Subscribe(&last);
    first.onTurn = [&](LuEvent*) { doomed.reset(); };  // destroys a receiver not yet notified
    last.onTurn = [&](LuEvent* sender) { sender->Unsubscribe(&last); };
    source.Broadcast(1);
    EXPECT_EQ(log, "f1 l1 ");
    log.clear();
    first.onTurn = nullptr;
    source.Broadcast(2);
    EXPECT_EQ(log, "f2 ");
}

TEST(LuEvent, UniqueMessagesDoNotRepeat) {
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        const int m = LuEvent::GenerateUniqueMessage();
        EXPECT_GE(m, 0x8000);
        EXPECT_TRUE(seen.insert(m).second) << m;
    }
}

TEST(LuSignal, WaitTimesOutOrReturnsOnceSet) {
    LuSignal signal;
    EXPECT_FALSE(signal.IsSet());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(signal.Wait(30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));

    LuSignal copy = signal;  // copies share the one event
    std::thread setter([copy]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        copy.Set();
    });
    EXPECT_TRUE(signal.Wait(0xFFFFFFFFu));
    setter.join();
    EXPECT_TRUE(signal.IsSet());
    EXPECT_TRUE(signal.Wait(0));
}

}  // namespace
