// Pictures and masks read from files (BMP, PNG, the missing-picture placeholder, corrupt files) and
// the 24-bit BMP that OutputToFile writes.
#include "EngineFixture.h"

#include <cstdlib>
#include <filesystem>

namespace enginetest {
namespace {

// This reads a little-endian value at an offset. The top byte is cast before the 24-bit shift so
// the shift is done unsigned rather than on a promoted int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }

TEST_F(DuvexTest, BmpPicturesRoundTrueColourAndKeepPaletteColours) {
    const std::string truecolour = Scratch("true.bmp");
    // Pixel (0,0) is black and every other pixel is Rgb(7,3,250).
    WriteBmp24(truecolour, 2, 2, [](int x, int y) { return x == 0 && y == 0 ? Rgb(0, 0, 0) : Rgb(7, 3, 250); });
    ISURFACE* s = Make(2, 2);
    ASSERT_TRUE(s->CopyDIBToSurface(truecolour.c_str(), true, false));
    // True-colour pixels are rounded: (7+4)>>3=1, (3+2)>>2=1, and (250+4)>>3=31.
    EXPECT_EQ(At(s, 1, 1).colour, Pack565((7 + 4) >> 3, (3 + 2) >> 2, 31)) << "rounded";
    EXPECT_TRUE(s->HasColorKey());
    // The key comes from the black pixel (0,0), so its raw value is 0.
    EXPECT_EQ(s->RawColorKey(), 0u) << "keyed from pixel (0,0)";

    const std::string palette = Scratch("palette.bmp");
    WriteBmp8(palette, 2, 1, [](int x, int) { return static_cast<uint32_t>(x); }, {Rgb(7, 3, 255), Rgb(255, 255, 255)});
    ISURFACE* p = Make(2, 1);
    ASSERT_TRUE(p->CopyDIBToSurface(palette.c_str(), false, true));
    // The palette colour Rgb(7,3,255) is truncated: 7>>3=0, 3>>2=0, 255>>3=31.
    EXPECT_EQ(Raw(p), (std::vector<uint32_t>{Pack565(0, 0, 31), 0xFFFF})) << "palette colours are cut, not rounded";
    EXPECT_FALSE(p->HasColorKey());

    // A picture larger than the surface is cut at the surface's edge.
    ISURFACE* small = Make(1, 1);
    // The 1x1 surface takes only the picture's top-left pixel, which is black.
    ASSERT_TRUE(small->CopyDIBToSurface(truecolour.c_str(), false, false));
    EXPECT_EQ(At(small, 0, 0).colour, 0u);
}

// The same PNG bytes are saved under several names. A .png extension in any letter case loads. A
// .jpeg or .gif file fails and leaves the Rgb(8,8,8) fill, which packs as Pack565(1,2,1).
TEST_F(DuvexTest, PictureTypeFollowsTheExtensionWithoutRegardToCase) {
    const std::string png = Scratch("picture.png");
    const uint32_t colours[4] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(100, 100, 100)};
    WritePng(png, 2, 2, [&](int x, int y) { return colours[y * 2 + x]; });
    const std::vector<uint8_t> bytes = ReadWholeFile(png);
    // Grey 100 rounds to (100+4)>>3=13 and (100+2)>>2=25.
    const std::vector<uint32_t> loaded = {0xF800, 0x07E0, 0x001F, Pack565(13, 25, 13)};
    struct Case {
        const char* name;
        bool ok;
    };
    for (const Case& c : {Case{"upper.PNG", true}, Case{"mixed.Png", true}, Case{"four.jpeg", false},
                          Case{"other.gif", false}}) {
        const std::string path = Scratch(c.name);
        WriteWholeFile(path, bytes);
        ISURFACE* s = Make(2, 2);
        Fill(s, Rgb(8, 8, 8));
        EXPECT_EQ(s->CopyDIBToSurface(path.c_str(), false, false), c.ok) << c.name;
        EXPECT_EQ(Raw(s), c.ok ? loaded : std::vector<uint32_t>(4, Pack565(1, 2, 1))) << c.name;
    }
    ISURFACE* bigger = Make(3, 3);
    // A PNG must match the surface size exactly, whereas a BMP is cut to fit.
    EXPECT_FALSE(bigger->CopyDIBToSurface(png.c_str(), false, false)) << "PNG pictures must match the surface";
}

// A missing file still succeeds. The surface gets a black border, a red inside and the file name
// in black ink from (10,10). More than 50 black pixels are required in rows 10-17, columns 10-199.
TEST_F(DuvexTest, MissingPictureBecomesARedPlaceholderWithItsName) {
    ISURFACE* s = Make(400, 32);
    ASSERT_TRUE(s->CopyDIBToSurface("backgrounds\\no such picture.bmp", true, false));
    EXPECT_EQ(At(s, 0, 0).colour, 0u) << "black border";
    EXPECT_EQ(At(s, 399, 31).colour, 0u);
    EXPECT_EQ(At(s, 5, 5).colour, 0xF800u) << "red inside";
    int ink = 0;
    for (int y = 10; y < 18; ++y) {
        for (int x = 10; x < 200; ++x) ink += At(s, x, y).colour == 0 ? 1 : 0;
    }
    EXPECT_GT(ink, 50) << "the name is written at (10, 10)";
    EXPECT_FALSE(s->HasColorKey()) << "a placeholder is not keyed";
}

// Every corrupt file is refused, and the surface keeps its green fill: Pack565(0,63,0) = 0x07E0.
TEST_F(DuvexTest, CorruptPicturesAreRefusedAndLeaveTheSurface) {
    const std::string good = Scratch("good.bmp");
    WriteBmp24(good, 4, 4, [](int, int) { return Rgb(255, 255, 255); });
    const std::vector<uint8_t> bmp = ReadWholeFile(good);
    std::vector<uint8_t> huge = bmp;
    // Bytes 18-21 hold the BMP width.
    huge[18] = huge[19] = huge[20] = 0x7F;  // width 0x7F7F7F.. with the pixels of a 4 x 4 picture
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // header-only keeps only the first 30 bytes, and short-pixels drops the last 20 bytes of pixel
    // data.
    const Case cases[] = {
        {"empty.bmp", {}},
        {"header-only.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 30)},
        {"short-pixels.bmp", std::vector<uint8_t>(bmp.begin(), bmp.end() - 20)},
        {"huge.bmp", huge},
        {"garbage.png", std::vector<uint8_t>(200, 0x5A)},
        {"garbage.jpg", std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0x00, 0x12}},
    };
    for (const Case& c : cases) {
        const std::string path = Scratch(c.name);
        WriteWholeFile(path, c.bytes);
        ISURFACE* s = Make(4, 4);
        Fill(s, Rgb(0, 255, 0));
        EXPECT_FALSE(s->CopyDIBToSurface(path.c_str(), false, false)) << c.name;
        EXPECT_EQ(Raw(s), std::vector<uint32_t>(16, 0x07E0u)) << c.name;
    }
}

// Only an 8-bit BMP loads as a mask. A 24-bit BMP, a file cut to 60 bytes and an absent file all
// fail and leave no mask.
TEST_F(DuvexTest, AlphaMasksAreEightBitBmpFilesOnly) {
    const std::string eight = Scratch("mask8.bmp");
    WriteBmp8(eight, 2, 1, [](int x, int) { return x == 0 ? 0u : 128u; });
    const std::string twentyFour = Scratch("mask24.bmp");
    WriteBmp24(twentyFour, 2, 1, [](int, int) { return Rgb(128, 128, 128); });
    const std::vector<uint8_t> bytes = ReadWholeFile(eight);
    const std::string truncated = Scratch("mask-short.bmp");
    WriteWholeFile(truncated, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 60));
    struct Case {
        std::string file;
        bool ok;
    };
    for (const Case& c : {Case{eight, true}, Case{twentyFour, false}, Case{truncated, false},
                          Case{Scratch("absent.bmp"), false}}) {
        ISURFACE* s = Make(3, 2);
        EXPECT_EQ(s->LoadAlphaMask(c.file), c.ok) << c.file;
        EXPECT_EQ(s->HasAlphaMask(), c.ok) << c.file;
        if (!c.ok) continue;
        // A mask smaller than the surface covers its part; the rest stays opaque.
        EXPECT_EQ(At(s, 0, 0).transparency, 256);
        EXPECT_EQ(At(s, 1, 0).transparency, 128);
        EXPECT_EQ(At(s, 2, 0).transparency, 0);
        EXPECT_EQ(At(s, 0, 1).transparency, 0);
    }
    ISURFACE* s = Make(2, 1);
    const std::string picture = Scratch("pic.bmp");
    WriteBmp24(picture, 2, 1, [](int, int) { return Rgb(255, 255, 255); });
    // A mask path passed with the picture is loaded along with it. If the mask cannot load, the
    // whole copy fails.
    EXPECT_TRUE(s->CopyDIBToSurface(picture.c_str(), eight.c_str(), false));
    EXPECT_TRUE(s->HasAlphaMask());
    EXPECT_FALSE(s->CopyDIBToSurface(picture.c_str(), twentyFour.c_str(), false)) << "the mask failed";
}

TEST_F(DuvexTest, OutputToFileWritesA24BitBmpThatLoadsBack) {
    ISURFACE* s = Make(5, 3);
    std::vector<LuColorPoint> points;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Red is 50x, green is 80y and blue is 20xy, so pixel (4,2) is (200,160,160).
            points.push_back({static_cast<uint8_t>(50 * x), static_cast<uint8_t>(80 * y), static_cast<uint8_t>(x * y * 20), 0, x, y});
        }
    }
    ASSERT_TRUE(s->SetPixels(points.data(), static_cast<unsigned>(points.size())));
    const std::string path = Scratch("shot.bmp");
    ASSERT_TRUE(s->OutputToFile(path));

    const std::vector<uint8_t> b = ReadWholeFile(path);
    // Each row is 5*3 = 15 bytes, padded to 16.
    const size_t row = 16;  // 5 x 3 bytes padded to a multiple of 4
    ASSERT_EQ(b.size(), 54 + row * 3);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    // The header fields checked are: file size, pixel offset 54, info size 40, width 5, height 3,
    // one plane, 24 bits, no compression, the resolution field and no palette count.
    EXPECT_EQ(Le32(b, 2), b.size());
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(Le32(b, 18), 5u);
    EXPECT_EQ(Le32(b, 22), 3u);
    EXPECT_EQ(Le16(b, 26), 1u);
    EXPECT_EQ(Le16(b, 28), 24u);
    EXPECT_EQ(Le32(b, 30), 0u);
    EXPECT_EQ(Le32(b, 38), 2867u);
    EXPECT_EQ(Le32(b, 42), 0u);
    // Bottom-up rows, blue green red, each field moved to the top of its byte; pixel (4, 2) is the first
    // row's last pixel: 200 >> 3 << 3, 160 >> 2 << 2, 160 >> 3 << 3.
    EXPECT_EQ(b[54 + 12], 160);
    EXPECT_EQ(b[54 + 13], 160);
    EXPECT_EQ(b[54 + 14], 200);
    EXPECT_EQ(b[54 + 15], 0) << "padding";

    // Rounding brings each widened field back to itself (dithering would carry the half step on).
    ISURFACE* back = Make(5, 3);
    // Loading the file back with rounding must reproduce the original raw pixels exactly.
    ASSERT_TRUE(back->CopyDIBToSurface(path.c_str(), false, false));
    EXPECT_EQ(Raw(back), Raw(s));
}

TEST_F(DuvexTest, OutputToFileTakesRelativeNamesBelowTheUserFolder) {
    ISURFACE* s = Make(2, 2);
    // A relative name is written below the folder given by SORVALY_USER_DIR. A path into a missing
    // folder fails, and so does saving a lost surface.
    ASSERT_TRUE(s->OutputToFile("relative shot.bmp"));
    const char* user = std::getenv("SORVALY_USER_DIR");
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(std::filesystem::exists(std::string(user) + "/relative shot.bmp"));
    EXPECT_FALSE(s->OutputToFile(Scratch("no such folder/shot.bmp")));
    s->Unload();
    EXPECT_FALSE(s->OutputToFile(Scratch("lost.bmp")));
}

}  // namespace
}  // namespace enginetest
