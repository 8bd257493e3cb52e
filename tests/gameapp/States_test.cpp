// The application states: the change protocol (first change, changes to the same state, nested
// changes), the state stack and the return state. No kernel is started: the protocol needs none.
#include "gameapp/GameApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records every notification with the state current while it ran.
class StateApp : public LuGameApp {
public:
    StateApp() : LuGameApp("Sorvaly State Test") {}

    // Logs the old and next state together with CurrentState() at the moment of the call, then
    // runs the test's hook. A test can therefore check both the order of the notifications and
    // which state counts as current while each one runs.
    void OnLeaveState(unsigned oldState, unsigned nextState) override {
        calls.push_back("leave " + Name(oldState) + ">" + Name(nextState) + " in " + Name(CurrentState()));
        if (onLeave) onLeave(oldState, nextState);
    }
    // Logged like OnLeaveState. An expectation such as "enter 4 in 0" shows that the current state
    // has not switched yet while the new state is being entered.
    void OnEnterState(unsigned nextState) override {
        calls.push_back("enter " + Name(nextState) + " in " + Name(CurrentState()));
        if (onEnter) onEnter(nextState);
    }

    // Copies StateStack() in its own iteration order, which the tests read as top first: after
    // ChangeState(2) and PushState(5) it is {5, 2}.
    std::vector<unsigned> Stack() const {
        std::vector<unsigned> out;
        for (unsigned s : StateStack()) out.push_back(s);
        return out;
    }
    // Returns the log and leaves it empty, so each expectation sees only the calls made since the
    // previous TakeCalls.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    std::function<void(unsigned, unsigned)> onLeave;
    std::function<void(unsigned)> onEnter;

private:
    // kNoState prints as "none", which is why the very first change logs "enter 0 in none".
    static std::string Name(unsigned s) { return s == kNoState ? "none" : std::to_string(s); }
};

using Calls = std::vector<std::string>;
using Stack = std::vector<unsigned>;

TEST(States, TheFirstChangeOnlyEntersAndLaterChangesLeaveFirst) {
    StateApp app;
    EXPECT_EQ(app.CurrentState(), LuGameApp::kNoState);
    EXPECT_TRUE(app.StateStack().IsEmpty());

    // With no current state, the first change sends only an enter notification, and PreviousState
    // stays kNoState.
    app.ChangeState(0);
    EXPECT_EQ(app.TakeCalls(), (Calls{"enter 0 in none"}));
    EXPECT_EQ(app.CurrentState(), 0u);
    EXPECT_EQ(app.PreviousState(), LuGameApp::kNoState);
    EXPECT_EQ(app.Stack(), (Stack{0}));

    // A change to the state that is already current is not skipped: the state is left and entered
    // again, and the one-entry stack stays as it was.
    app.ChangeState(0);
    EXPECT_EQ(app.TakeCalls(), (Calls{"leave 0>0 in 0", "enter 0 in 0"})) << "the same state is left and entered";
    EXPECT_EQ(app.Stack(), (Stack{0}));

    app.ChangeState(4);
    EXPECT_EQ(app.TakeCalls(), (Calls{"leave 0>4 in 0", "enter 4 in 0"}));
    EXPECT_EQ(app.CurrentState(), 4u);
    EXPECT_EQ(app.PreviousState(), 0u);
    EXPECT_EQ(app.Stack(), (Stack{4})) << "a change replaces the top";
}

TEST(States, PushAndPopWalkTheStack) {
    StateApp app;
    app.ChangeState(2);
    app.TakeCalls();

    // A push notifies exactly like a change, but it keeps the old state below the new one instead
    // of replacing it.
    app.PushState(5);
    EXPECT_EQ(app.TakeCalls(), (Calls{"leave 2>5 in 2", "enter 5 in 2"}));
    EXPECT_EQ(app.CurrentState(), 5u);
    EXPECT_EQ(app.Stack(), (Stack{5, 2}));

    app.PushState(9);
    EXPECT_EQ(app.Stack(), (Stack{9, 5, 2}));
    app.PopState();
    EXPECT_EQ(app.Stack(), (Stack{5, 2}));
    app.TakeCalls();

    // Popping down to the entry below sends a leave from 5 to 2 and an enter of 2, just as a
    // change would.
    app.PopState();
    EXPECT_EQ(app.TakeCalls(), (Calls{"leave 5>2 in 5", "enter 2 in 5"}));
    EXPECT_EQ(app.CurrentState(), 2u);
    EXPECT_EQ(app.Stack(), (Stack{2}));

    // The last entry is the current state: there is nothing to go back to.
    app.PopState();
    EXPECT_TRUE(app.TakeCalls().empty());
    EXPECT_EQ(app.CurrentState(), 2u);
    EXPECT_EQ(app.Stack(), (Stack{2}));
    StateApp fresh;
    // Popping a stack that holds nothing also sends no notification, and the state stays kNoState.
    fresh.PopState();
    EXPECT_TRUE(fresh.TakeCalls().empty());
    EXPECT_EQ(fresh.CurrentState(), LuGameApp::kNoState);
}

TEST(States, AChangeRequestedInsideANotificationWins) {
    struct Case {
        const char* name;
        bool inLeave;                       // requested while leaving 0 for 3, else while entering 3
        std::function<void(StateApp&)> nested;
        unsigned state;
        Stack stack;
        Calls calls;
    };
    // In the leave case, the nested change runs to completion before the outer enter is sent, so
    // the log ends with "enter 3 in 7" while the state stays 7. In the enter cases, the nested
    // leave names 0 as the old state, because 3 has not become current yet.
    const Case cases[] = {
        {"ChangeState(7) inside entering 3", false, [](StateApp& a) { a.ChangeState(7); }, 7, {7},
         {"leave 0>3 in 0", "enter 3 in 0", "leave 0>7 in 0", "enter 7 in 0"}},
        {"ChangeState(7) inside leaving for 3", true, [](StateApp& a) { a.ChangeState(7); }, 7, {7},
         {"leave 0>3 in 0", "leave 0>7 in 0", "enter 7 in 0", "enter 3 in 7"}},
        {"back to the old state inside entering 3", false, [](StateApp& a) { a.ChangeState(0); }, 0, {0},
         {"leave 0>3 in 0", "enter 3 in 0", "leave 0>0 in 0", "enter 0 in 0"}},
        {"PushState(8) inside entering 3", false, [](StateApp& a) { a.PushState(8); }, 8, {8, 0},
         {"leave 0>3 in 0", "enter 3 in 0", "leave 0>8 in 0", "enter 8 in 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateApp app;
        app.ChangeState(0);
        app.TakeCalls();
        // Limits each case to a single nested request, even if the hook is reached again.
        bool once = true;
        auto nest = [&] {
            if (once) {
                once = false;
                c.nested(app);
            }
        };
        // Only the outer change towards 3 nests. The nested change's own notifications target
        // other states and pass through the hook untouched.
        if (c.inLeave) {
            app.onLeave = [&](unsigned, unsigned next) { if (next == 3) nest(); };
        } else {
            app.onEnter = [&](unsigned next) { if (next == 3) nest(); };
        }
        app.ChangeState(3);
        EXPECT_EQ(app.CurrentState(), c.state);
        EXPECT_EQ(app.Stack(), c.stack);
        EXPECT_EQ(app.TakeCalls(), c.calls);
    }
}

TEST(States, StateReturnGoesToTheReturnStateOnceOneIsSet) {
    StateApp app;
    app.ChangeState(1);
    // Before SetReturnState is called, StateReturn leaves the state where it is.
    app.StateReturn();
    EXPECT_EQ(app.CurrentState(), 1u) << "no return state yet";
    app.SetReturnState(6);
    app.ChangeState(13);
    app.TakeCalls();
    // The return state set before the change to 13 is still used afterwards. The log was cleared
    // just before, so only this transition appears.
    app.StateReturn();
    EXPECT_EQ(app.TakeCalls(), (Calls{"leave 13>6 in 13", "enter 6 in 13"}));
    EXPECT_EQ(app.CurrentState(), 6u);
}

}  // namespace
