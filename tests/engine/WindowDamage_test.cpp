// Which window pixels a change of the screen reaches once scaled, and what a window buffer of some age
// still lacks.
#include "enginekit/WindowDamage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ENGINEKIT::Damage;
using ENGINEKIT::OutputAreaOf;
using ENGINEKIT::SwapHistory;

LuRect Bounds(const Damage& d) {
    LuRect all;
    for (const LuRect& r : d.Rects()) all = all.Union(r);
    return all;
}

std::string Text(const LuRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

TEST(WindowDamageTest, AChangeReachesTheOutputPixelsItIsShownIn) {
    const CSize screen(8, 6);
    struct Case {
        const char* what;
        CSize output;
        LuRect changed;
        LuRect expected;
    };
    const Case cases[] = {
        {"one to one", {8, 6}, {2, 1, 5, 3}, {2, 1, 5, 3}},
        {"twice, unfiltered: squares of pixels", {16, 12}, {1, 1, 3, 2}, {2, 2, 6, 4}},
        {"bars left and right move it", {20, 6}, {0, 0, 1, 1}, {6, 0, 7, 1}},
        // 1.25 wide, 8/6 high: widened by a pixel for the filter's neighbours, rounded outwards.
        {"filtered", {10, 9}, {4, 3, 5, 4}, {3, 2, 8, 7}},
        {"filtered, at the corner: kept inside the picture", {10, 9}, {0, 0, 1, 1}, {0, 0, 3, 3}},
        {"filtered, the last column", {10, 9}, {7, 0, 8, 6}, {7, 0, 10, 8}},
        {"outside the screen", {16, 12}, {8, 0, 10, 6}, {}},
        {"nothing", {16, 12}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Letterbox box = FitLogicalScreen(c.output, screen);
        EXPECT_EQ(Text(OutputAreaOf(c.changed, box, screen)), Text(c.expected));
    }
}

TEST(WindowDamageTest, ABufferLacksWhatChangedSinceItWasShown) {
    SwapHistory history;
    Damage older, newer;
    older.Add(LuRect(0, 0, 4, 4));
    newer.Add(LuRect(10, 10, 12, 12));
    history.Record(older);
    history.Record(newer);
    struct Case {
        int age;
        bool known;
        LuRect lacking;
    };
    const Case cases[] = {
        {0, false, {}},              // a new buffer: nothing known
        {1, true, {}},               // the last frame: only the coming change
        {2, true, {10, 10, 12, 12}}, // one present behind
        {3, true, {0, 0, 12, 12}},   // both
        {4, false, {}},              // older than the record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("age " + std::to_string(c.age));
        Damage out;
        EXPECT_EQ(history.Missing(c.age, out), c.known);
        EXPECT_EQ(Text(Bounds(out)), Text(c.lacking));
    }

    // The record keeps the last few presents; a resized window forgets them all.
    for (size_t i = 0; i < SwapHistory::kKept; ++i) history.Record(newer);
    Damage out;
    EXPECT_TRUE(history.Missing(static_cast<int>(SwapHistory::kKept) + 1, out));
    EXPECT_EQ(Text(Bounds(out)), Text(LuRect(10, 10, 12, 12))) << "the oldest present fell out";
    EXPECT_FALSE(history.Missing(static_cast<int>(SwapHistory::kKept) + 2, out));
    history.Forget();
    EXPECT_FALSE(history.Missing(2, out));
}

}  // namespace
