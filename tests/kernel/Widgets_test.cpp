// Widgets: the transparent overlay's colour remapping and saved background, the progress bar, the
// list box (items, selection, drawing, scrolling, mouse), the edit control (keys, beeps, cursor) and
// the slider.
#include "KernelSession.h"
#include "kernel/ButtonList.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/Widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerneltest {
namespace {

// All these channel values are multiples of 8 (4 for green), so each colour survives packing into
// a 16-bit pixel and compares equal through Raw565.
constexpr uint32_t kRed = Rgb(248, 0, 0);
constexpr uint32_t kGreen = Rgb(0, 252, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 248);
constexpr uint32_t kWhite = Rgb(248, 252, 248);
constexpr uint32_t kGrey = Rgb(96, 96, 96);

constexpr unsigned kVk = 16;
// Named keys are their key numbers shifted up 16 bits, keeping them apart from plain character
// codes such as 'A' or backspace's 8 in the low bits.
constexpr int kLeft = 37 << kVk, kRight = 39 << kVk, kHome = 36 << kVk, kEnd = 35 << kVk;
constexpr int kDelete = 46 << kVk, kInsert = 45 << kVk, kBackspace = 8;

// "AB": A is 2 columns, B 3, both solid and 4 high, one empty column apart.
std::string TextMask() {
    // Column 2 is the only empty column, so the glyphs split there: A takes columns 0..1 and B
    // columns 3..5, matching the "AB" passed to the font.
    return WriteAlphaMask("text.bmp", 6, 4, [](int x, int) { return x == 2 ? 0 : 255; });
}

class WidgetTest : public KernelSession {
protected:
    void SetUp() override {
        KernelSession::SetUp();
        ASSERT_TRUE(font.Init(TextMask().c_str(), "AB")) << font.ErrorText();
    }
    void TearDown() override {
        // The beep hook captures the fixture through this, so both hooks are reset before the
        // fixture goes away and later tests start with none.
        MIVOR::detail::SetBeepHook({});
        MIVOR::detail::SetKeyStateHook({});
        KernelSession::TearDown();
    }
    LuMonoFont font;
};

// ---------------------------------------------------------------------------------------------------
// Transparent overlay and progress bar

TEST_F(WidgetTest, ColoursCloseToTheTransparentOneAreRemapped) {
    LuTransparentOverlay o;
    struct Case {
        uint32_t transparent;
        uint32_t colour;
        uint32_t expected;
    };
    const Case cases[] = {
        {0x00FF00, Rgb(4, 0xFB, 4), Rgb(4, 0xF3, 4)},            // 4 steps in each channel, green lowered
        {0x00FF00, Rgb(8, 0xF7, 8), Rgb(8, 0xF7, 8)},            // 8 steps: kept
        {0x00FF00, Rgb(0, 0xFF, 8), Rgb(0, 0xFF, 8)},            // 8 in one channel is enough
        {0x00FF00, 0x00FF00, Rgb(0, 0xF7, 0)},                   // the transparent colour itself
        {Rgb(100, 100, 100), Rgb(103, 97, 100), Rgb(103, 105, 100)},  // green below 0xF9 goes up
        {Rgb(100, 100, 100), Rgb(107, 93, 107), Rgb(107, 101, 107)},  // 7 steps still count
    };
    // A colour is remapped only when every channel lies within 7 of the transparent one; green
    // then moves 8 steps, down from high values such as 0xFB to 0xF3 and up from lower ones such
    // as 97 to 105.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        o.SetTransparentColor(c.transparent);
        EXPECT_EQ(o.GetColor(c.colour), c.expected);
    }
}

TEST_F(WidgetTest, ARemappedColourStaysVisible) {
    MIVOR::BackBuffer().Fill(kGrey, kGrey);
    LuTransparentOverlay o;
    ASSERT_TRUE(o.Init(10, 10));
    o.SetScreenPos(50, 50);
    // In the 16-bit screen this colour and the transparent green are the same pixel value.
    const uint32_t nearGreen = Rgb(4, 0xFD, 4);
    o.Surface().SetPixel(2, 2, nearGreen);
    o.Surface().SetPixel(4, 4, o.GetColor(nearGreen));
    // Clearing the back buffer after SetScreenPos means any grey seen after drawing can come only
    // from the background the overlay saved.
    MIVOR::BackBuffer().Fill(0, 0);
    o.DrawToBack();
    EXPECT_EQ(Back(52, 52), Raw565(kGrey)) << "unmapped, it vanishes into the saved background";
    EXPECT_NE(Back(54, 54), Raw565(kGrey));
    EXPECT_EQ(Back(51, 51), Raw565(kGrey)) << "the background saved at SetScreenPos";
}

TEST_F(WidgetTest, AProgressBarFillsItsFirstSegments) {
    struct Case {
        unsigned percent;
        unsigned filled;
    };
    // Filled segments are the whole quarters of the percentage: 24 gives 0, 50 gives 2, 99 gives
    // 3, and 150 is clamped to 100, giving all 4.
    for (const Case& c : {Case{0, 0}, Case{24, 0}, Case{50, 2}, Case{99, 3}, Case{100, 4}, Case{150, 4}}) {
        SCOPED_TRACE(c.percent);
        MIVOR::BackBuffer().Fill(kBlue, kBlue);
        LuProgressBar bar;
        ASSERT_TRUE(bar.Init(40, 6));
        bar.SetParams(4, kRed, 0);
        bar.SetScreenPos(200, 200);
        bar.SetPercentage(c.percent);
        EXPECT_EQ(bar.GetPercentage(), std::min(c.percent, 100u));
        bar.DrawToBack();
        for (unsigned i = 0; i < 4; ++i) {
            // Four segments over 40 pixels give 10-pixel slots: 7 painted columns (left to left +
            // 6) then a 3-pixel gap, all within the bar's 6 rows from y 200.
            const int left = 200 + static_cast<int>(i) * 10;
            EXPECT_EQ(Back(left, 203), Raw565(i < c.filled ? kRed : kBlue)) << "segment " << i;
            EXPECT_EQ(Back(left + 6, 205), Raw565(i < c.filled ? kRed : kBlue)) << "segment " << i;
            EXPECT_EQ(Back(left + 7, 203), Raw565(kBlue)) << "3-pixel gap after segment " << i;
        }
    }
    LuProgressBar none;
    ASSERT_TRUE(none.Init(40, 6));
    none.SetParams(0, kRed, 0);
    none.SetPercentage(100);
    none.DrawToBack();
    EXPECT_EQ(Back(1, 1), Raw565(kBlue)) << "no segments: nothing painted";
}

// ---------------------------------------------------------------------------------------------------
// List box

class ListBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(list.Init(100, 60, font));
        list.SetColor(kGrey, kWhite);
        list.SetTextColor(kRed, kBlue, kGreen);
        list.SetMargins(4, 3);
        list.SetNumLinesVisible(3);  // lines (60 - 2 x 3) / 3 = 18 apart
        list.SetScreenPos(100, 100);
    }
    // Mouse down and up at a point.
    void Click(int x, int y) {
        list.HandleMouse(x, y, true, false);
        list.HandleMouse(x, y, false, false);
    }
    LuDXListBox list;
};

TEST_F(ListBoxTest, ItemsAndSelection) {
    EXPECT_TRUE(list.AppendString("A"));
    EXPECT_FALSE(list.HasChanged());
    // The two flags are selected and selectable; only adding an item already selected marks the
    // list as changed.
    EXPECT_TRUE(list.AppendString("B", true, true));
    EXPECT_TRUE(list.HasChanged());
    EXPECT_FALSE(list.AppendString("BB", true, false)) << "selected but not selectable";
    EXPECT_TRUE(list.AppendString("AB", false, false));
    ASSERT_EQ(list.GetCount(), 3u);

    EXPECT_EQ(list.GetItemText(1), "B");
    // Any index past the items, including 0xFFFFFFFF, yields the placeholder text rather than
    // failing.
    EXPECT_EQ(list.GetItemText(3), "INVALID_LB_ENTRY");
    EXPECT_EQ(list.GetItemText(0xFFFFFFFF), "INVALID_LB_ENTRY");
    EXPECT_EQ(list.GetFirstSelectedItem(), 1);
    EXPECT_EQ(list.GetFirstSelectedItemText(), "B");

    list.SetSel(0);
    EXPECT_EQ(list.GetSelectedItems().Count(), 1);
    EXPECT_EQ(list.GetFirstSelectedItem(), 0);
    // In single-select mode SetSel replaces the selection, but an unselectable or missing index
    // leaves it as it was.
    list.SetSel(2);
    EXPECT_EQ(list.GetFirstSelectedItem(), 0) << "not selectable";
    list.SetSel(7);
    EXPECT_EQ(list.GetFirstSelectedItem(), 0);

    unsigned index = 99;
    EXPECT_TRUE(list.Contains("AB", &index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(list.Contains("BA", &index));
    EXPECT_TRUE(list.SelectItem("B"));
    EXPECT_EQ(list.GetFirstSelectedItem(), 1);
    // SelectItem fails both for an unselectable match and for text not in the list, keeping the
    // current selection.
    EXPECT_FALSE(list.SelectItem("AB"));
    EXPECT_FALSE(list.SelectItem("none"));
    EXPECT_EQ(list.GetFirstSelectedItem(), 1);

    list.Clear();
    EXPECT_EQ(list.GetFirstSelectedItem(), -1);
    EXPECT_EQ(list.GetFirstSelectedItemText(), "INVALID_LB_ENTRY");
}

TEST_F(ListBoxTest, LinesAreDrawnInTheFontOfTheirState) {
    list.AppendString("A");
    list.AppendString("A", true, true);
    list.AppendString("A", false, false);
    list.AppendString("A");
    list.DrawToBack();
    EXPECT_EQ(Back(100, 100), Raw565(kWhite)) << "border";
    EXPECT_EQ(Back(102, 102), Raw565(kGrey)) << "background";
    EXPECT_EQ(Back(104, 103), Raw565(kRed)) << "line 0: normal";
    EXPECT_EQ(Back(104, 121), Raw565(kBlue)) << "line 1: selected";
    EXPECT_EQ(Back(104, 139), Raw565(kGreen)) << "line 2: not selectable";
    // The fourth item would start at y 157 and is not drawn, since only three lines are visible.
    EXPECT_EQ(Back(104, 157), Raw565(kGrey)) << "only three lines show";
}

TEST_F(ListBoxTest, ScrollingStaysInsideTheItems) {
    for (int i = 0; i < 5; ++i) list.AppendString(i % 2 ? "B" : "A");
    EXPECT_EQ(list.LastVisibleLine(), 2u);
    for (int i = 0; i < 4; ++i) list.ScrollUp();
    // With 5 items and 3 lines the first visible line stops at 5 - 3 = 2 however often it scrolls.
    EXPECT_EQ(list.FirstVisibleLine(), 2u) << "the last item shows on the last line";
    EXPECT_EQ(list.LastVisibleLine(), 4u);
    list.DrawToBack();
    // Column 106 is past A's 2 columns but inside B's 3, so grey there and red on the next line
    // show which item each line holds.
    EXPECT_EQ(Back(104 + 2, 103), Raw565(kGrey)) << "item 2 (A, 2 wide) on line 0";
    EXPECT_EQ(Back(104 + 2, 121), Raw565(kRed)) << "item 3 (B, 3 wide) on line 1";
    for (int i = 0; i < 4; ++i) list.ScrollDown();
    EXPECT_EQ(list.FirstVisibleLine(), 0u);
}

TEST_F(ListBoxTest, AClickSelectsTheLineUnderIt) {
    list.AppendString("A");
    list.AppendString("B");
    list.AppendString("AB", false, false);
    list.ClearChanged();

    Click(150, 125);  // line 1
    EXPECT_EQ(list.GetFirstSelectedItem(), 1);
    EXPECT_TRUE(list.HasChanged());
    Click(150, 145);  // line 2: not selectable
    EXPECT_EQ(list.GetFirstSelectedItem(), 1) << "the selection is kept";
    Click(150, 158);  // line 3: no item
    Click(250, 105);  // outside the box
    EXPECT_EQ(list.GetFirstSelectedItem(), 1);
    list.HandleMouse(150, 105, false, false);
    EXPECT_EQ(list.GetFirstSelectedItem(), 1) << "moving without a press selects nothing";

    // Multi-select: Ctrl + click toggles, a plain click selects only that line.
    bool ctrl = true;
    // The hook reports only the key numbered 17, shifted as above, as pressed, and only while ctrl
    // is true.
    MIVOR::detail::SetKeyStateHook([&](unsigned key) { return ctrl && key == (17u << kVk); });
    list.SetMultiSelect(true);
    Click(150, 105);
    EXPECT_EQ(list.GetSelectedItems().Count(), 2);
    Click(150, 125);
    EXPECT_EQ(list.GetFirstSelectedItem(), 0);
    EXPECT_EQ(list.GetSelectedItems().Count(), 1);
    ctrl = false;
    Click(150, 125);
    EXPECT_EQ(list.GetFirstSelectedItem(), 1);
    EXPECT_EQ(list.GetSelectedItems().Count(), 1);
}

TEST_F(ListBoxTest, DraggingTheScrollBoxScrolls) {
    // White inside a keyed (magenta) rim.
    const std::string thumb = WriteBmp24("thumb.bmp", 6, 6, [](int x, int y) {
        return (x == 0 || y == 0 || x == 5 || y == 5) ? Rgb(248, 0, 248) : kWhite;
    });
    // With the box at (100, 100) the thumb's rim sits at x 190 and y 102, so its white starts at x
    // 191 and y 103.
    ASSERT_TRUE(list.SetScrollBox(thumb.c_str(), 90, 2, 44));
    for (int i = 0; i < 3; ++i) list.AppendString("A");
    list.DrawToBack();
    EXPECT_EQ(Back(192, 104), Raw565(kGrey)) << "no scroll box while everything shows";

    // 9 items, 3 lines: first lines 0..6 put the thumb 7 pixels apart.
    for (int i = 0; i < 6; ++i) list.AppendString("A");
    list.DrawToBack();
    EXPECT_EQ(Back(192, 104), Raw565(kWhite));

    list.HandleMouse(192, 104, true, false);  // grabbed 2 pixels below its top
    list.HandleMouse(192, 124, true, false);  // thumb top 20 from the box: nearest line 3 (21)
    EXPECT_EQ(list.FirstVisibleLine(), 3u);
    list.HandleMouse(192, 400, true, false);  // held to the range's end
    EXPECT_EQ(list.FirstVisibleLine(), 6u);
    list.HandleMouse(192, 400, false, false);
    EXPECT_EQ(list.GetFirstSelectedItem(), -1) << "ending a drag selects nothing";
    list.DrawToBack();
    EXPECT_EQ(Back(192, 146), Raw565(kWhite)) << "the thumb at the range's end";
}

// ---------------------------------------------------------------------------------------------------
// Edit control

class EditControlTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        MIVOR::detail::SetBeepHook([this] { ++beeps; });
        // A 40 x 10 control at (100, 100); each beep the control makes is counted through the
        // hook.
        ASSERT_TRUE(edit.Init(CRect(100, 100, 140, 110), font));
        edit.SetBackgroundColor(kGrey);
    }
    void Keys(std::initializer_list<int> keys) {
        for (int k : keys) edit.ProcessKey(k);
    }
    LuEditControl edit;
    int beeps = 0;
};

TEST_F(EditControlTest, KeysEditTheText) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* text;
        unsigned cursor;
        int beeps;
    };
    // 'Z', missing from the font, and the named key 0x41 each beep once and add nothing; Insert
    // toggles overwrite, and the cursor is clamped to 0 and the text's length.
    const Case cases[] = {
        {"typing", {'A', 'B', 'A'}, "ABA", 3, 0},
        {"a character the font lacks", {'A', 'Z', 0x41 << kVk}, "A", 1, 2},
        {"left and insert", {'A', 'B', kLeft, 'A'}, "AAB", 2, 0},
        {"home and end", {'A', 'B', kHome, 'B', kEnd, 'A'}, "BABA", 4, 0},
        {"delete at the cursor", {'A', 'B', kHome, kDelete}, "B", 0, 0},
        {"delete at the end", {'A', kDelete}, "A", 1, 0},
        {"backspace", {'A', 'B', kBackspace}, "A", 1, 0},
        {"backspace at the start removes nothing", {'A', 'B', kHome, kBackspace}, "AB", 0, 0},
        {"overwrite", {'A', 'A', kHome, kInsert, 'B'}, "BA", 1, 0},
        {"cursor stays inside", {kLeft, 'A', kRight, kRight}, "A", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beeps = 0;
        edit.SetText("");
        // The overwrite case ends with Insert toggled on; pressing Insert again returns to insert
        // mode so every case starts alike.
        if (edit.IsOverwriting()) edit.ProcessKey(kInsert);
        for (int k : c.keys) edit.ProcessKey(k);
        EXPECT_EQ(edit.GetText(), c.text);
        EXPECT_EQ(edit.CursorIndex(), c.cursor);
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST_F(EditControlTest, AFullControlBeepsOnACharacter) {
    edit.SetMaxLength(3);
    Keys({'A', 'B', 'A'});
    EXPECT_EQ(beeps, 0);
    edit.ProcessKey('B');
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(edit.GetText(), "ABA");
    Keys({kHome, kInsert, 'B'});
    EXPECT_EQ(edit.GetText(), "BBA") << "overwriting inside a full text is allowed";
    Keys({kEnd, 'A'});
    EXPECT_EQ(beeps, 2) << "but not past its end";

    edit.SetText("ABABAB");
    EXPECT_EQ(edit.GetText(), "ABA") << "SetText is cut to the maximum";
    // SetText also puts the cursor at the start.
    EXPECT_EQ(edit.CursorIndex(), 0u);

    edit.Enable(false);
    edit.ProcessKey('A');
    EXPECT_EQ(beeps, 2) << "a disabled control ignores keys";
    EXPECT_EQ(edit.GetText(), "ABA");
}

TEST_F(EditControlTest, TheCursorBlinksAfterTheText) {
    // The cursor is 2 wide and 8 high, red, and toggles every 250 ms; in the 10-high control it
    // spans y 101..108.
    ASSERT_TRUE(edit.SetCursor(CSize(2, 8), kRed, 250));
    edit.RegisterThis();
    Keys({'A', 'B'});  // 2 + 3 pixels of text from the margin of 2: the cursor at x 7
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(102, 103), Raw565(kWhite)) << "text in the font's colour, vertically centred";
    EXPECT_EQ(Front(107, 101), Raw565(kRed)) << "cursor shown right after a key";
    EXPECT_EQ(Front(109, 101), Raw565(kGrey));

    MIVOR::SpriteFlip();  // the other page
    // One flip put the shown cursor on one page and this one on the other, so nothing needs
    // drawing until 250 ms after the key.
    Advance(249);
    EXPECT_FALSE(edit.NeedsRedraw());
    Advance(1);
    EXPECT_TRUE(edit.NeedsRedraw()) << "the blink is due";
    // A hidden cursor must reach both pages, so each of the next two flips shows grey where it
    // was.
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(107, 101), Raw565(kGrey)) << "hidden";
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(107, 101), Raw565(kGrey)) << "on both pages";
    Advance(250);
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(107, 101), Raw565(kRed)) << "shown again";
    edit.ProcessKey(kHome);
    MIVOR::SpriteFlip();
    EXPECT_EQ(Front(102, 101), Raw565(kRed)) << "moved with the cursor";
}

TEST_F(EditControlTest, TheViewFollowsTheCursor) {
    // 40 pixels: the margin of 2, twelve 3-pixel Bs and the 2-pixel cursor just fit.
    ASSERT_TRUE(edit.SetCursor(CSize(2, 8), kWhite, 250));
    for (int i = 0; i < 12; ++i) edit.ProcessKey('B');
    EXPECT_EQ(edit.FirstVisibleIndex(), 0u);
    // Twelve Bs give 2 + 36 + 2 = 40 pixels; the thirteenth pushes the cursor past the right edge,
    // so one character scrolls out on the left.
    edit.ProcessKey('B');
    EXPECT_EQ(edit.CursorIndex(), 13u);
    EXPECT_EQ(edit.FirstVisibleIndex(), 1u);
    edit.ProcessKey(kHome);
    EXPECT_EQ(edit.FirstVisibleIndex(), 0u);
}

// ---------------------------------------------------------------------------------------------------
// Slider

TEST_F(WidgetTest, TheSliderSlidesOneItemPerClick) {
    constexpr uint32_t kItem[] = {kRed, kGreen, kBlue};
    const std::string background = WriteBmp24("slider.bmp", 100, 40, [](int, int) { return kGrey; });
    const std::string items = WriteBmp24("items.bmp", 20, 60, [&](int, int y) { return kItem[y / 20]; });
    // By the clicks below, the rectangles are the previous button, the next button and the 20 x 20
    // window where one item shows; at (300, 300) the window covers x 340..359 and y 310..329.
    const LuSlider::LAYOUT layout{{0, 0, 10, 40}, {90, 0, 100, 40}, {40, 10, 60, 30}};
    LuSlider slider;
    // Three 20-high items are stacked in the strip; the slides below finish after 100 ms.
    ASSERT_TRUE(slider.Init(background.c_str(), items.c_str(), 3, layout, 100));
    slider.SetScreenPos(300, 300);
    slider.RegisterThis();
    const auto frame = [&] {
        MIVOR::SpriteFlip();
        return Front(350, 320);
    };
    EXPECT_EQ(frame(), Raw565(kRed));
    EXPECT_EQ(Front(361, 320), Raw565(kGrey)) << "the next item is clipped to the frame";

    slider.OnLeftClick(CPoint(395, 320));  // next
    EXPECT_TRUE(slider.IsMoving());
    // The index changes at the click; only the picture takes the 100 ms to follow.
    EXPECT_EQ(slider.GetIndex(), 1);
    Advance(50);
    frame();
    slider.OnLeftClick(CPoint(395, 320));
    EXPECT_EQ(slider.GetIndex(), 1) << "no click while the items move";
    Advance(50);
    frame();
    // A sprite moves after it is drawn, so the end position appears on the flip after the one
    // where the time ran out.
    EXPECT_EQ(frame(), Raw565(kGreen));
    EXPECT_FALSE(slider.IsMoving());
    EXPECT_TRUE(slider.Changed());
    EXPECT_FALSE(slider.Changed()) << "once";

    // Previous twice: back to red, then around to blue.
    slider.OnLeftClick(CPoint(305, 320));
    Advance(100);
    frame();
    EXPECT_EQ(frame(), Raw565(kRed));
    slider.OnLeftClick(CPoint(305, 320));
    // Going back from 0 wraps to the last item, 2.
    EXPECT_EQ(slider.GetIndex(), 2);
    Advance(50);
    frame();  // a sprite moves after it is drawn: the second frame shows the halfway places
    frame();
    EXPECT_EQ(Front(345, 320), Raw565(kBlue)) << "the wrapping item comes in from the left";
    EXPECT_EQ(Front(355, 320), Raw565(kRed)) << "while the current one leaves to the right";
    Advance(50);
    frame();
    EXPECT_EQ(frame(), Raw565(kBlue));

    // An index past the items is ignored; a valid one takes effect by the next flip.
    slider.SetIndex(3);
    EXPECT_EQ(slider.GetIndex(), 2);
    slider.SetIndex(1);
    EXPECT_EQ(frame(), Raw565(kGreen));
    slider.Enable(false);
    slider.OnLeftClick(CPoint(395, 320));
    EXPECT_EQ(slider.GetIndex(), 1) << "disabled";
    frame();
    // Disabled, the slider ignores clicks and, once both pages are drawn, shows only its grey
    // background in the window.
    EXPECT_EQ(frame(), Raw565(kGrey)) << "the items are hidden";
}

}  // namespace
}  // namespace kerneltest
