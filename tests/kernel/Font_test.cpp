// Fonts: glyphs found in bitmap and mono font pictures, measuring, printing (tabs, clip, extrude, fit),
// centring and wrapping, recolouring across a display switch, refused pictures, and the text box.
#include "KernelSession.h"
#include "kernel/Font.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace kerneltest {
namespace {

constexpr uint32_t kWhite = Rgb(248, 252, 248);
constexpr uint32_t kRed = Rgb(248, 0, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 248);

// A 14 x 4 mask for "AB CD":
//   A  columns 0-1   (column 0 full height, column 1 only its top pixel)
//      column 2      empty
//   B  columns 3-5   solid
//   ' '              the empty columns 6-9
//   C  column 10     full height
//      column 11     empty
//   D  columns 12-13 (a nearly invisible top pixel in 12 still counts as ink; 13 only its bottom pixel)
uint32_t SmallFontOpacity(int x, int y) {
    switch (x) {
        case 0: case 3: case 4: case 5: case 10: return 255;
        case 1: return y == 0 ? 255 : 0;
        case 12: return y == 0 ? 1 : 0;
        case 13: return y == 3 ? 255 : 0;
        default: return 0;
    }
}

std::string SmallFontMask() { return WriteAlphaMask("small.bmp", 14, 4, SmallFontOpacity); }

// One opaque pixel: shows exactly where each pass of a print lands.
std::string DotFontMask() { return WriteAlphaMask("dot.bmp", 1, 1, [](int, int) { return 255; }); }

class FontTest : public KernelSession {
protected:
    void SetUp() override {
        KernelSession::SetUp();
        ASSERT_TRUE(font.Init(SmallFontMask().c_str(), "AB CD")) << font.ErrorText();
    }
    bool Lit(int x, int y) const { return Back(x, y) != 0; }
    // The pixels of a w x h area at (x, y) on the back buffer.
    std::vector<uint32_t> Area(int x, int y, int w, int h) const {
        std::vector<uint32_t> out;
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) out.push_back(Back(x + i, y + j));
        }
        return out;
    }
    LuMonoFont font;
};

TEST_F(FontTest, MonoGlyphsAreRunsOfColumnsWithInk) {
    EXPECT_EQ(font.GlyphHeight(), 4);
    EXPECT_EQ(font.GlyphRect('A'), CRect(0, 0, 2, 4));
    EXPECT_EQ(font.GlyphRect('B'), CRect(3, 0, 6, 4));
    EXPECT_EQ(font.GlyphRect(' '), CRect(6, 0, 10, 4)) << "the empty run after B, up to the next ink";
    EXPECT_EQ(font.GlyphRect('C'), CRect(10, 0, 11, 4));
    EXPECT_EQ(font.GlyphRect('D'), CRect(12, 0, 14, 4)) << "opacity 1 is not fully transparent";
    EXPECT_EQ(font.GlyphRect('?'), font.GlyphRect('A')) << "unlisted codes take the first glyph";
    EXPECT_EQ(font.GlyphRect(0xFF), font.GlyphRect('A'));
}

// The layout of the game's status font picture ("font\mono.bmp"): 41 glyph cells 10 columns wide, one
// transparent column apart, cell columns without ink kept by an opacity of 1 in their top row, then
// ten transparent columns closed by one faint column, which make the space.
TEST_F(FontTest, TheStatusFontLayoutGivesEqualCells) {
    const std::string chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?:/-% ";
    const int glyphs = static_cast<int>(chars.size()) - 1;
    const int width = glyphs * 11 + 10;
    const std::string mask = WriteAlphaMask("status.bmp", width, 18, [&](int x, int y) -> uint32_t {
        if (x == width - 1) return y == 0 ? 1 : 0;
        const int cell = x / 11;
        const int column = x % 11;
        if (cell >= glyphs || column == 10) return 0;
        if (column == 4 || column == 5) return y >= 3 && y < 15 ? 255 : 0;
        return y == 0 ? 1 : 0;
    });
    LuMonoFont status;
    ASSERT_TRUE(status.Init(mask.c_str(), chars.c_str())) << status.ErrorText();
    ASSERT_EQ(width, 461);
    for (int i = 0; i < glyphs; ++i) {
        EXPECT_EQ(status.GlyphRect(static_cast<unsigned char>(chars[static_cast<size_t>(i)])), CRect(11 * i, 0, 11 * i + 10, 18))
            << "glyph '" << chars[static_cast<size_t>(i)] << "'";
    }
    EXPECT_EQ(status.GlyphRect(' '), CRect(450, 0, 460, 18));
    EXPECT_EQ(status.CalcWidth("TIME   00:00:00"), 150u);
}

TEST_F(FontTest, WidthsAddGlyphsSpacingAndExtrude) {
    struct Case {
        const char* text;
        unsigned spacing;
        unsigned extrude;
        unsigned width;
    };
    const Case cases[] = {
        {nullptr, 0, 3, 0},
        {"", 0, 0, 0},
        {"", 0, 3, 3},
        {"A", 0, 0, 2},
        {"AB CD", 0, 0, 2 + 3 + 4 + 1 + 2},
        {"AB CD", 1, 2, 2 + 3 + 4 + 1 + 2 + 5 + 2},
        {"?", 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        LuMonoFont f(font);
        f.SetSpacing(c.spacing);
        f.FakeExtrude(c.extrude);
        EXPECT_EQ(f.CalcWidth(c.text), c.width);
    }
}

TEST_F(FontTest, AnUnknownCharacterDrawsAsTheFirst) {
    font.OutText("?", 100, 100);
    font.OutText("A", 200, 100);
    EXPECT_TRUE(Lit(100, 100));
    EXPECT_EQ(Area(100, 100, 3, 4), Area(200, 100, 3, 4));
    EXPECT_TRUE(Lit(100, 103) && !Lit(101, 103)) << "A's shape: a bar and a top pixel";
}

TEST_F(FontTest, ExtrudeDrawsOneCopyPerPassDiagonally) {
    LuMonoFont dot;
    ASSERT_TRUE(dot.Init(DotFontMask().c_str(), "."));
    for (unsigned extrude : {0u, 1u, 2u}) {
        SCOPED_TRACE(extrude);
        MIVOR::BackBuffer().Fill(0, 0);
        dot.FakeExtrude(extrude);
        dot.OutText(".", 50, 60);
        for (unsigned pass = 0; pass <= 3; ++pass) {
            EXPECT_EQ(Lit(50 + static_cast<int>(pass), 60 + static_cast<int>(pass)), pass <= extrude) << "pass " << pass;
        }
        EXPECT_FALSE(Lit(51, 60));
        EXPECT_FALSE(Lit(50, 61));
    }
}

TEST_F(FontTest, OnlyCharactersThatFitAreDrawnAndAnswered) {
    // A at 797 ends at 799 and fits; B would run past the screen's right edge.
    EXPECT_EQ(font.OutText("AB", 797, 10), "A");
    EXPECT_TRUE(Lit(797, 10));
    EXPECT_FALSE(Lit(799, 10));
    EXPECT_EQ(font.OutText("A", 10, 596), "") << "4 rows from 596 reach the bottom edge";
    EXPECT_EQ(font.OutText(nullptr, 10, 10), "");
    EXPECT_EQ(font.OutText("CC", 10, 10), "CC");
}

TEST_F(FontTest, TabsJumpToTheStopsFromTheStart) {
    const int stops[] = {20, 40};
    font.SetTabStops(stops, 2);
    EXPECT_EQ(font.OutText("C\tC\tC\tC", 100, 100), "CCC\tC") << "tabs that moved the pen are not answered";
    EXPECT_TRUE(Lit(100, 100));
    EXPECT_TRUE(Lit(120, 100));
    EXPECT_TRUE(Lit(140, 100));
    // The third tab has no stop left: it prints as an unknown character (A, 2 wide) after the third C.
    EXPECT_TRUE(Lit(141, 100));
    EXPECT_TRUE(Lit(143, 100));

    const int tooMany[20] = {};
    font.SetTabStops(tooMany, 20);
    EXPECT_EQ(font.TabStopCount(), 2u) << "20 stops are refused, the old ones stay";
    font.SetTabStops(nullptr, 5);
    EXPECT_EQ(font.TabStopCount(), 0u);
}

TEST_F(FontTest, TheClipCutsGlyphsAtItsRightAndBottomEdges) {
    font.SetClipRect(CRect(0, 0, 102, 102));
    font.OutText("B", 100, 100);
    EXPECT_TRUE(Lit(100, 100));
    EXPECT_TRUE(Lit(101, 101));
    EXPECT_FALSE(Lit(102, 100));
    EXPECT_FALSE(Lit(100, 102));
}

TEST_F(FontTest, CenterTextDrawsOnlyWhenTheTextIsNarrower) {
    // "AB" is 5 pixels wide.
    struct Case {
        int width;
        int expectedX;  // -1: nothing drawn
    };
    for (const Case& c : {Case{4, -1}, Case{5, -1}, Case{6, 300}, Case{9, 302}, Case{0, -1}}) {
        SCOPED_TRACE(c.width);
        MIVOR::BackBuffer().Fill(0, 0);
        font.CenterText("AB", CRect(300, 200, 300 + c.width, 220));
        bool any = false;
        for (int x = 295; x < 315; ++x) any = any || Lit(x, 200);
        if (c.expectedX < 0) {
            EXPECT_FALSE(any);
        } else {
            EXPECT_TRUE(Lit(c.expectedX, 200));
            EXPECT_FALSE(Lit(c.expectedX - 1, 200));
        }
    }
}

TEST_F(FontTest, WrapTextBreaksBeforeWordsThatPassTheRightEdge) {
    // Each word is drawn as " " + word: " C" is 5 wide, " CC" 6. Lines are 4 high.
    font.WrapText("C C CC C", CRect(100, 100, 110, 111));
    // Line 1: " C" at 100 (C at 104), " C" at 105 ending exactly at the edge (C at 109).
    EXPECT_TRUE(Lit(104, 100));
    EXPECT_TRUE(Lit(109, 100));
    // " CC" would end at 116: line 2 at y 104 (C at 104, 105); " C" would end at 111.
    EXPECT_TRUE(Lit(104, 104) && Lit(105, 104));
    EXPECT_FALSE(Lit(109, 104));
    // Line 3 at y 108 would end at 112, past the bottom edge 111: not drawn.
    EXPECT_FALSE(Lit(104, 108));
}

// A text lays out its own gaps and line breaks, as the intro's game descriptions do: spaces beyond the
// one before each word keep their width (4 here), and "\n" ends a line.
TEST_F(FontTest, WrapTextKeepsTheTextsOwnSpacing) {
    struct Point {
        int x, y;
    };
    struct Case {
        const char* name;
        const char* text;
        CRect rect;
        std::vector<Point> lit;
        std::vector<Point> dark;
    };
    const Case cases[] = {
        // " C" ends at 105, three more spaces at 117: the second C at 121, not at 109.
        {"a gap on the line", "C    C", CRect(100, 100, 130, 111), {{104, 100}, {121, 100}}, {{109, 100}}},
        // The first space after " C" ends at 109, the next would pass 112: the line ends there, the
        // rest of the run goes, and the second C starts the next line at the left edge.
        {"a run that reaches the edge", "C     C", CRect(100, 100, 112, 111), {{104, 100}, {104, 104}},
         {{109, 100}, {108, 104}, {112, 104}}},
        // " C" would fit after the first; the break puts it on the next line, the spaces after the
        // break go, and a second break leaves a line empty.
        {"line breaks", "C\n  C\n\nC", CRect(100, 100, 130, 117), {{104, 100}, {104, 104}, {104, 112}},
         {{109, 100}, {108, 104}, {112, 104}, {104, 108}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MIVOR::BackBuffer().Fill(0, 0);
        font.WrapText(c.text, c.rect);
        for (const Point& p : c.lit) EXPECT_TRUE(Lit(p.x, p.y)) << p.x << ", " << p.y;
        for (const Point& p : c.dark) EXPECT_FALSE(Lit(p.x, p.y)) << p.x << ", " << p.y;
    }
}

TEST_F(FontTest, AMonoFontIsRecolouredAndKeepsItsColourAcrossADisplaySwitch) {
    font.SetColor(kRed);
    font.OutText("A", 10, 10);
    EXPECT_EQ(Back(10, 10), Raw565(kRed));

    // Switching windowed and full screen: every surface is unloaded and rebuilt on a new engine.
    LuSurface::UnloadAll();
    Restart(false);
    LuSurface::RebuildLostSurfaces();
    ASSERT_FALSE(font.IsLost());
    font.OutText("A", 10, 10);
    EXPECT_EQ(Back(10, 10), Raw565(kRed));
    EXPECT_EQ(Back(11, 11), 0u) << "still shaped by its mask";
}

TEST_F(FontTest, CopiesAreIndependent) {
    font.SetColor(kRed);
    LuMonoFont copy(font);
    copy.SetColor(kBlue);
    const int stops[] = {7};
    copy.SetTabStops(stops, 1);
    EXPECT_EQ(font.TabStopCount(), 0u);
    font.OutText("C", 10, 10);
    copy.OutText("C", 20, 10);
    EXPECT_EQ(Back(10, 10), Raw565(kRed));
    EXPECT_EQ(Back(20, 10), Raw565(kBlue));
    EXPECT_EQ(copy.GlyphRect('D'), font.GlyphRect('D'));
}

TEST_F(FontTest, BitmapGlyphsFollowTheMarkerRow) {
    // Marker colours change at x = 2, 5 and 6: glyphs [0,2), [2,5), [5,6), [6,8). Below the marker
    // row each glyph column has its own colour.
    const int marks[] = {0, 0, 1, 1, 1, 2, 3, 3};
    const std::string file = WriteBmp24("bitmap.bmp", 8, 4, [&](int x, int y) -> uint32_t {
        if (y == 0) return marks[x] % 2 ? kWhite : 0;
        return x % 2 ? kRed : kBlue;
    });
    LuBitmapFont bitmap;
    ASSERT_TRUE(bitmap.Init(file.c_str(), "abcd")) << bitmap.ErrorText();
    EXPECT_EQ(bitmap.GlyphHeight(), 3);
    EXPECT_EQ(bitmap.GlyphRect('a'), CRect(0, 1, 2, 4));
    EXPECT_EQ(bitmap.GlyphRect('b'), CRect(2, 1, 5, 4));
    EXPECT_EQ(bitmap.GlyphRect('c'), CRect(5, 1, 6, 4));
    EXPECT_EQ(bitmap.GlyphRect('d'), CRect(6, 1, 8, 4));
    EXPECT_EQ(bitmap.GlyphRect('z'), bitmap.GlyphRect('a'));

    EXPECT_EQ(bitmap.OutText("cb", 30, 30), "cb");
    EXPECT_EQ(Back(30, 30), Raw565(kRed)) << "c is image column 5";
    EXPECT_EQ(Back(31, 32), Raw565(kBlue)) << "b starts at image column 2";
    EXPECT_EQ(Back(31, 33), 0u) << "the marker row is not drawn";
}

TEST_F(FontTest, UnreadablePicturesAreRefusedWithTheFileAndReason) {
    const std::string good = WriteBmp24("good.bmp", 8, 4, [](int, int) { return kWhite; });
    std::string truncated = Scratch("truncated.bmp");
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 60);
    }
    const std::string garbage = Scratch("garbage.bmp");
    std::ofstream(garbage, std::ios::binary) << "BM this is not a picture";
    const std::string oneRow = WriteBmp24("onerow.bmp", 8, 1, [](int, int) { return kWhite; });
    const std::string blank = WriteAlphaMask("blank.bmp", 8, 2, [](int, int) { return 0; });
    const std::string missing = Scratch("missing.bmp");

    struct Case {
        bool mono;
        std::string file;
    };
    const Case cases[] = {
        {false, missing}, {false, truncated}, {false, garbage}, {false, oneRow},
        {true, missing},  {true, truncated},  {true, garbage},  {true, good /* 24 bits, not a mask */}, {true, blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mono ? "mono " : "bitmap ") + c.file);
        LuMonoFont mono;
        LuBitmapFont bitmap;
        LuFont& f = c.mono ? static_cast<LuFont&>(mono) : bitmap;
        const bool ok = c.mono ? mono.Init(c.file.c_str(), "AB") : bitmap.Init(c.file.c_str(), "AB");
        EXPECT_FALSE(ok);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_NE(f.ErrorText().find(c.file), std::string::npos) << f.ErrorText();
        EXPECT_GT(f.ErrorText().size(), c.file.size() + 2) << "a reason follows the name";
        EXPECT_EQ(f.OutText("AB", 10, 10), "") << "nothing is drawn";
        EXPECT_EQ(f.CalcWidth("AB"), 0u);
    }
    EXPECT_EQ(Back(10, 10), 0u);
}

TEST_F(FontTest, AMonoFontNeedsTheKernel) {
    MIVOR::detail::ReleaseEngine();
    LuMonoFont early;
    EXPECT_FALSE(early.Init(SmallFontMask().c_str(), "AB"));
    EXPECT_FALSE(early.IsLoaded());
    Restart(true);
}

TEST_F(FontTest, TextBoxPrintsLinesClippedToTheBox) {
    LuTextBox box;
    ASSERT_TRUE(box.Init(12, 20, font));
    box.SetScreenPos(200, 100);
    box.SetText("CC\nBBBBB\nC");
    box.SetLineSpacing(2);
    box.DrawToBack();
    EXPECT_TRUE(Lit(200, 100) && Lit(201, 100)) << "line 0";
    EXPECT_TRUE(Lit(200, 106)) << "line 1 at 4 + 2";
    EXPECT_TRUE(Lit(211, 106));
    EXPECT_FALSE(Lit(212, 106)) << "cut at the box's right edge";
    EXPECT_TRUE(Lit(200, 112)) << "line 2";

    MIVOR::BackBuffer().Fill(0, 0);
    box.SetTextHidden(true);
    box.DrawToBack();
    EXPECT_FALSE(Lit(200, 100));

    // Wrapped: words with a space in front, moved with the box.
    box.SetTextHidden(false);
    box.SetWrap(true);
    box.SetText("C C C");
    box.SetScreenPos(300, 100);
    box.DrawToBack();
    EXPECT_TRUE(Lit(304, 100) && Lit(309, 100)) << "two words of 5 on the 12-pixel line";
    EXPECT_TRUE(Lit(304, 104)) << "the third on the next";
}

}  // namespace
}  // namespace kerneltest
