// Image files: PNG and JPEG fixtures written with libpng and libjpeg, BMP fixtures built byte by byte,
// and damaged files of every kind, read through the library's readers.
#include "imagetools/ImageFiles.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "imagetools/ImageDecoders.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Uses the directory named by the environment variable when it is set, and the test framework's
// temporary directory otherwise. An imagefiles folder is created under it on every call;
// create_directories does nothing when the folder already exists.
fs::path TempDir() {
    const char* dir = std::getenv("SORVALY_TEST_TMP");
    fs::path p = fs::path(dir ? dir : testing::TempDir().c_str()) / "imagefiles";
    fs::create_directories(p);
    return p;
}

std::string TempFile(const std::string& name) { return (TempDir() / name).string(); }

// Truncates the file, so a fixture that reuses a name such as bad.bmp is replaced whole rather
// than overlaid.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------------------------------
// PNG fixtures

struct PngSpec {
    int width = 0, height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    Bytes packedRows;  // rows as the format stores them, top-down
    std::vector<png_color> palette;
    bool interlaced = false;
    int significantBits = 0;  // sBIT for every channel when non-zero
};

// Leaves the palette, interlacing and sBIT unset for the caller to add.
PngSpec MakePng(int w, int h, int colourType, int depth, Bytes rows) {
    PngSpec s;
    s.width = w;
    s.height = h;
    s.colourType = colourType;
    s.depth = depth;
    s.packedRows = std::move(rows);
    return s;
}

// Writes the spec through libpng exactly as given, so each case exercises the reader on a real
// file of that layout.
void WritePng(const std::string& path, const PngSpec& s) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by a longjmp back to this point with a non-zero value. That fails the
    // assertion, which returns from the function.
    ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), s.depth,
                 s.colourType, s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette colour types need PLTE written before png_write_info. Other types leave the palette
    // empty.
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
    if (s.significantBits) {
        png_color_8 bits;
        bits.red = bits.green = bits.blue = bits.gray = bits.alpha = static_cast<png_byte>(s.significantBits);
        png_set_sBIT(png, info, &bits);
    }
    png_write_info(png, info);
    // The row length is the packed size divided by the height, so packedRows must hold exactly
    // height rows of equal length.
    const size_t rowBytes = s.packedRows.size() / static_cast<size_t>(s.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < s.height; ++y)
        rows.push_back(const_cast<png_bytep>(s.packedRows.data() + static_cast<size_t>(y) * rowBytes));
    // png_write_image makes every interlace pass itself, so the interlaced case needs no other
    // handling.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// ---------------------------------------------------------------------------------------------------
// JPEG fixtures: flat 8 x 8 blocks so that the decoded colours are close to the written ones.

void WriteJpeg(const std::string& path, int w, int h, bool grey, const Bytes& pixels, bool progressive = false) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    // Quality 100 and sampling factors of 1 keep full colour resolution, so flat 8 x 8 blocks
    // decode close to their written values.
    jpeg_set_quality(&c, 100, TRUE);
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(c.input_components);
    // Feeds one scanline per call, starting at next_scanline * stride. pixels must hold height
    // rows of width * components bytes each.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + c.next_scanline * stride);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

// 16 x 16 in four flat quadrants.
const uint8_t kQuadrants[4][3] = {{200, 30, 40}, {20, 180, 60}, {30, 40, 220}, {250, 250, 250}};

// The quadrant index is (y / 8) * 2 + x / 8: top left 0, top right 1, bottom left 2 and bottom
// right 3, each exactly one 8 x 8 block. Grey output keeps only the green value.
Bytes QuadrantPixels(bool grey) {
    Bytes px;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t* q = kQuadrants[(y / 8) * 2 + x / 8];
            if (grey)
                px.push_back(q[1]);
            else
                px.insert(px.end(), q, q + 3);
        }
    return px;
}

// ---------------------------------------------------------------------------------------------------
// BMP fixtures

void Put16(Bytes& b, size_t at, uint32_t v) {
    // Writes little-endian, as BMP headers store their fields. The vector must already be long
    // enough.
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// The fields MakeBmp writes. The defaults describe a 24-bit file with a 40-byte header and no
// masks or palette.
struct BmpSpec {
    int32_t width = 0, height = 0;  // a negative height is top-down
    int bits = 24;
    uint32_t compression = 0;
    Bytes palette;        // 4 bytes per entry: blue, green, red, 0
    uint32_t coloursUsed = 0;
    uint32_t headerSize = 40;  // 124 for a V5 header
    Bytes masks;          // 12 bytes after the 40-byte header (bitfields)
    Bytes pixels;         // stored rows, padding included
};

// Lays out the 14-byte file header, then the info header of headerSize bytes (any bytes past the
// first 40 stay zero), then the masks at 54, the palette after them and the pixels last. For Bmp24
// the pixel offset is 54 and the file is 54 + 24 = 78 bytes.
Bytes MakeBmp(const BmpSpec& s) {
    const size_t extra = s.headerSize - 40;
    const size_t offset = 54 + extra + s.masks.size() + s.palette.size();
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The header fields sit at fixed offsets: file size at 2, pixel offset at 10, header size at
    // 14, width at 18, height at 22, planes at 26, bit count at 28, compression at 30, image size
    // at 34 and colours used at 46.
    Put32(b, 2, static_cast<uint32_t>(offset + s.pixels.size()));
    Put32(b, 10, static_cast<uint32_t>(offset));
    Put32(b, 14, s.headerSize);
    Put32(b, 18, static_cast<uint32_t>(s.width));
    Put32(b, 22, static_cast<uint32_t>(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint32_t>(s.bits));
    Put32(b, 30, s.compression);
    Put32(b, 34, static_cast<uint32_t>(s.pixels.size()));
    Put32(b, 46, s.coloursUsed);
    std::copy(s.masks.begin(), s.masks.end(), b.begin() + 54);
    std::copy(s.palette.begin(), s.palette.end(),
              b.begin() + static_cast<std::ptrdiff_t>(54 + extra + s.masks.size()));
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    return b;
}

// A 3 x 2 24-bit picture: top row red, green, blue; bottom row white, black, grey. Rows are stored
// bottom-up, 9 bytes each plus 3 of padding.
BmpSpec Bmp24() {
    BmpSpec s;
    s.width = 3;
    s.height = 2;
    // Each row is 3 * 3 = 9 bytes of blue, green and red, padded to 12 because stored rows are a
    // multiple of 4 bytes.
    s.pixels = {255, 255, 255, 0, 0, 0, 128, 128, 128, 0xEE, 0xEE, 0xEE,  // bottom row, then padding
                0, 0, 255, 0, 255, 0, 255, 0, 0, 0xEE, 0xEE, 0xEE};       // top row (blue, green, red)
    return s;
}
// The decoded form: red, green and blue for each pixel, top row first.
const Bytes kBmp24Rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};

// ---------------------------------------------------------------------------------------------------

struct PngCase {
    const char* name;
    PngSpec spec;
    Bytes expected;  // RGB, top-down
};

// Each case pairs a layout with the RGB bytes, top row first, that the reader must produce. For
// the plain 8-bit RGB layouts, the written rows are their own expectation.
std::vector<PngCase> PngCases() {
    std::vector<PngCase> cases;
    {
        PngSpec s = MakePng(2, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 250, 251, 252, 7, 8, 9});
        cases.push_back({"rgb8", s, s.packedRows});
    }
    {
        // Each 16-bit sample keeps its high byte: 0x12AB gives 0x12, not the 0x13 that rounding
        // 4779 / 257 would give.
        PngSpec s = MakePng(2, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0xAB, 0x34, 0xCD, 0x56, 0xEF, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00});
        cases.push_back({"rgb16", s, {0x12, 0x34, 0x56, 0xFF, 0x00, 0x80}});
    }
    {
        PngSpec s = MakePng(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {2, 0, 1});
        s.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
        cases.push_back({"palette8", s, {70, 80, 90, 10, 20, 30, 40, 50, 60}});
    }
    {
        // Five 2-bit indices fill 10 bits, so the row takes two bytes and the last six bits are
        // padding.
        PngSpec s = MakePng(5, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00011011, 0b01000000});  // indices 0 1 2 3 1
        s.palette = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
        cases.push_back({"palette2", s, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 2, 2, 2}});
    }
    {
        PngSpec s = MakePng(3, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255});
        cases.push_back({"grey8", s, {0, 0, 0, 128, 128, 128, 255, 255, 255}});
    }
    {
        // The bits 1 0 1 0 expand to 255 and 0, and the low four bits pad the row.
        PngSpec s = MakePng(4, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000});
        cases.push_back({"grey1", s, {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0}});
    }
    {
        // Alpha is dropped, not blended: the fully transparent first pixel still decodes as 10,
        // 20, 30.
        PngSpec s = MakePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 0, 40, 50, 60, 255});
        cases.push_back({"rgba8", s, {10, 20, 30, 40, 50, 60}});
    }
    {
        // The grey value is copied to all three channels, and alpha is discarded.
        PngSpec s = MakePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {99, 0, 200, 128});
        cases.push_back({"greyalpha8", s, {99, 99, 99, 200, 200, 200}});
    }
    {
        PngSpec s = MakePng(9, 9, PNG_COLOR_TYPE_RGB, 8, {});
        // i * 7 wraps at 256 through the uint8_t cast, giving a pattern that misplaced interlace
        // passes would break.
        for (int i = 0; i < 9 * 9 * 3; ++i) s.packedRows.push_back(static_cast<uint8_t>(i * 7));
        s.interlaced = true;
        cases.push_back({"interlaced", s, s.packedRows});
    }
    {
        PngSpec s = MakePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {0xF8, 0x80, 0x08, 0x10, 0x20, 0x30});
        s.significantBits = 5;
        cases.push_back({"sbit5", s, s.packedRows});  // significant bits do not darken the picture
    }
    return cases;
}

TEST(RGBImagePointer, DecodesEveryPngLayoutToRgb) {
    for (const PngCase& c : PngCases()) {
        const std::string path = TempFile(std::string(c.name) + ".png");
        WritePng(path, c.spec);
        LuRGBImagePointer image(path);
        ASSERT_TRUE(image.IsValid()) << c.name << ": " << image.ErrorText();
        EXPECT_EQ(image.GetKind(), LuRGBImagePointer::KIND_PNG);
        EXPECT_EQ(image.Width(), c.spec.width) << c.name;
        EXPECT_EQ(image.Height(), c.spec.height) << c.name;
        const uint8_t* px = image.GetPixels();
        ASSERT_NE(px, nullptr) << c.name << ": " << image.ErrorText();
        EXPECT_EQ(Bytes(px, px + c.expected.size()), c.expected) << c.name;
        // Checks the last pixel of the top row through GetPixel, which packs red into the low
        // byte, green into the next and blue into bits 16 to 23.
        const uint8_t* p = c.expected.data() + 3 * (c.spec.width - 1);
        EXPECT_EQ(image.GetPixel(c.spec.width - 1, 0), p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16)) << c.name;
    }
}

TEST(RGBImagePointer, DecodesColourGreyAndProgressiveJpeg) {
    struct Case {
        const char* name;
        bool grey, progressive;
    };
    // The upper-case .JPE name is also taken as JPEG.
    for (const Case& jc : {Case{"colour.JPE", false, false}, Case{"grey.jpg", true, false}, Case{"progressive.jpg", false, true}}) {
        const bool grey = jc.grey;
        const std::string path = TempFile(jc.name);
        WriteJpeg(path, 16, 16, grey, QuadrantPixels(grey), jc.progressive);
        LuRGBImagePointer image(path);
        ASSERT_TRUE(image.IsValid()) << image.ErrorText();
        EXPECT_EQ(image.GetKind(), LuRGBImagePointer::KIND_JPEG);
        ASSERT_EQ(image.Width(), 16);
        ASSERT_EQ(image.Height(), 16);
        ASSERT_NE(image.GetPixels(), nullptr) << image.ErrorText();
        for (int q = 0; q < 4; ++q) {
            // Samples a point inside each quadrant, away from block edges. Channels may differ by
            // up to 4 because JPEG is lossy.
            const int x = (q % 2) * 8 + 3, y = (q / 2) * 8 + 4;
            const uint32_t c = image.GetPixel(x, y);
            for (int ch = 0; ch < 3; ++ch) {
                // A grey file gives the grey value in every channel.
                const int want = grey ? kQuadrants[q][1] : kQuadrants[q][ch];
                EXPECT_NEAR(static_cast<int>((c >> (8 * ch)) & 0xFF), want, 4)
                    << jc.name << " quadrant " << q << " channel " << ch;
            }
        }
    }
}

TEST(RGBImagePointer, ReadsOnlyTheHeaderUntilPixelsAreAsked) {
    const std::string path = TempFile("lazy.png");
    WritePng(path, MakePng(2, 2, PNG_COLOR_TYPE_GRAY, 8, {1, 2, 3, 4}));
    // The constructor reads only the header. Deleting the file afterwards makes the first
    // GetPixels fail, with the file name in the error text, and GetPixel then gives 0.
    LuRGBImagePointer lazy(path);
    ASSERT_TRUE(lazy.IsValid());
    fs::remove(path);
    EXPECT_EQ(lazy.GetPixels(), nullptr) << "decoding happens at the first GetPixels";
    EXPECT_NE(lazy.ErrorText().find("lazy.png"), std::string::npos) << lazy.ErrorText();
    EXPECT_EQ(lazy.GetPixel(0, 0), 0u);

    WritePng(path, MakePng(2, 2, PNG_COLOR_TYPE_GRAY, 8, {1, 2, 3, 4}));
    LuRGBImagePointer kept(path);
    // Once decoded, the pixels stay in memory, so deleting the file no longer matters.
    ASSERT_NE(kept.GetPixels(), nullptr);
    fs::remove(path);
    ASSERT_NE(kept.GetPixels(), nullptr) << "decoded pixels are kept";
    // Grey 4 at (1, 1) reads back as 0x040404.
    EXPECT_EQ(kept.GetPixel(1, 1), 0x040404u);
    EXPECT_EQ(kept.GetPixel(2, 0), 0u) << "outside the image";
}

TEST(RGBImagePointer, ExtensionDecidesTheReader) {
    const std::string png = TempFile("UPPER.PNG");
    WritePng(png, MakePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {9}));
    // The extension is matched regardless of case.
    EXPECT_TRUE(LuRGBImagePointer(png).IsValid());
    const std::string jpeg = TempFile("photo.jpeg");
    WriteJpeg(jpeg, 16, 16, false, QuadrantPixels(false));
    LuRGBImagePointer fourLetters(jpeg);
    // Only three-letter extensions select a reader, so a .jpeg name gets none.
    EXPECT_FALSE(fourLetters.IsValid());
    EXPECT_EQ(fourLetters.GetKind(), LuRGBImagePointer::KIND_NONE);
    EXPECT_EQ(fourLetters.GetPixels(), nullptr);
    // A PNG under a JPEG name is a damaged JPEG.
    const std::string wrong = TempFile("really-a-png.jpg");
    fs::copy_file(png, wrong, fs::copy_options::overwrite_existing);
    // The reader is chosen by the name, not the content.
    LuRGBImagePointer misnamed(wrong);
    EXPECT_FALSE(misnamed.IsValid());
    EXPECT_NE(misnamed.ErrorText().find("really-a-png.jpg"), std::string::npos) << misnamed.ErrorText();
}

TEST(RGBImagePointer, GameSpellingOfNamesIsResolved) {
    fs::create_directories(TempDir() / "Tiles");
    WritePng((TempDir() / "Tiles" / "Dragon.png").string(), MakePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {77}));
    // The name spells both the folder and the file in another case and uses a backslash separator,
    // yet it resolves to Tiles/Dragon.png. 77 is 0x4D.
    const std::string gameName = (TempDir() / "tiles\\DRAGON.png").string();
    LuRGBImagePointer image(gameName);
    ASSERT_TRUE(image.IsValid()) << image.ErrorText();
    EXPECT_EQ(image.GetPixel(0, 0), 0x4D4D4Du);
}

TEST(RGBImagePointer, DamagedFilesAreInvalidNeverFatal) {
    // A PNG cut in the middle of its image data: the header reads, the pixels do not.
    PngSpec big = MakePng(64, 64, PNG_COLOR_TYPE_RGB, 8, {});
    uint32_t seed = 12345;
    // Noise from a linear congruential sequence barely compresses, so the image data fills most of
    // the file and a cut at 60 percent lands inside it.
    for (int i = 0; i < 64 * 64 * 3; ++i) big.packedRows.push_back(static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16));
    const std::string full = TempFile("full.png");
    WritePng(full, big);
    Bytes bytes = ReadBytes(full);
    struct Damage {
        const char* name;
        Bytes bytes;
        bool headerReads;
    };
    Bytes badCrc = bytes;
    // Byte 29 follows the 8-byte signature and IHDR's 4-byte length, 4-byte type and 13-byte body,
    // so it is the first byte of IHDR's CRC.
    badCrc[29] ^= 0xFF;  // inside IHDR's CRC
    Bytes badData = bytes;
    // Bytes 200 to 259 lie past the 33 bytes of signature and IHDR, so the header stays sound and
    // only the image data is damaged.
    for (size_t i = 200; i < 260; ++i) badData[i] ^= 0x5A;
    // headerReads is what IsValid must report: true where the header survives and only decoding
    // fails. The 33-byte case keeps the signature and IHDR alone, yet it is still expected to be
    // invalid.
    std::vector<Damage> damages = {
        {"cut.png", Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 6 / 10)), true},
        {"header-only.png", Bytes(bytes.begin(), bytes.begin() + 33), false},
        {"bad-crc.png", badCrc, false},
        {"bad-data.png", badData, true},
        {"empty.png", {}, false},
        {"signature.png", Bytes(bytes.begin(), bytes.begin() + 8), false},
    };
    // JPEGs: cut, garbage after the header, and nothing but noise. The picture is noise too, so that
    // most of the file is scan data after the header.
    const std::string jpg = TempFile("whole.jpg");
    WriteJpeg(jpg, 64, 64, false, big.packedRows);
    const Bytes jpeg = ReadBytes(jpg);
    Bytes jpegNoise = jpeg;
    // Overwrites the second half but leaves the final two bytes, where libjpeg ends the file with
    // its end-of-image marker.
    for (size_t i = jpeg.size() / 2; i + 2 < jpeg.size(); ++i) jpegNoise[i] = static_cast<uint8_t>(i * 31);
    damages.push_back({"cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 7 / 10)), true});
    damages.push_back({"noise.jpg", jpegNoise, true});
    // 500 bytes of a single value carry no start-of-image marker at all. The soi-only case has
    // that marker and nothing after it.
    damages.push_back({"random.jpg", Bytes(500, 0x42), false});
    damages.push_back({"soi-only.jpg", {0xFF, 0xD8}, false});

    for (const Damage& d : damages) {
        const std::string path = TempFile(d.name);
        WriteBytes(path, d.bytes);
        LuRGBImagePointer image(path);
        // Whatever the damage, construction never aborts, decoding yields no pixels, and the error
        // names the file.
        EXPECT_EQ(image.IsValid(), d.headerReads) << d.name << ": " << image.ErrorText();
        EXPECT_EQ(image.GetPixels(), nullptr) << d.name;
        EXPECT_NE(image.ErrorText().find(d.name), std::string::npos) << d.name << ": " << image.ErrorText();
        unsigned w = 0, h = 0;
        // GetImageDimensions answers for every damaged file. Where the header is unreadable, it
        // gives the same 400 x 32 that it returns for missing files further down.
        ASSERT_TRUE(GetImageDimensions(path, w, h));
        if (!d.headerReads) {
            EXPECT_EQ(w, 400u) << d.name;
            EXPECT_EQ(h, 32u) << d.name;
        }
    }
}

// The bytes of a PNG whose header claims `w` x `h` (with correct checksums), followed by an image data
// chunk that holds no valid image.
Bytes PngHeader(uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Writes a chunk as PNG stores it: a big-endian length, four type bytes, the body, then a
    // big-endian CRC-32 over the type and body, computed by zlib's crc32.
    auto chunk = [&b](const char* type, const Bytes& body) {
        const uint32_t n = static_cast<uint32_t>(body.size());
        for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(n >> (8 * i)));
        const size_t start = b.size();
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), body.begin(), body.end());
        const uLong crc = crc32(0, b.data() + start, static_cast<uInt>(4 + body.size()));
        for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    };
    Bytes ihdr;
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<uint8_t>(v >> (8 * i)));
    // Bit depth 8 and colour type 2 (RGB), then compression, filter and interlace methods of 0,
    // completing the 13-byte IHDR body.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", {0x78, 0x9C, 0xFF, 0xFF});
    return b;
}

TEST(RGBImagePointer, AbsurdSizesAreRefused) {
    struct Case {
        uint32_t w, h;
        bool accepted;
    };
    // A width of 16384 passes and 16385 fails. 16384 x 16384 fails although each side is at the
    // limit, so the total size is bounded as well.
    for (const Case& c : {Case{16384, 16, true}, Case{16385, 16, false}, Case{16384, 16384, false}, Case{100000, 100000, false},
                          Case{0x7FFFFFFF, 1, false}}) {
        const std::string path = TempFile("size.png");
        WriteBytes(path, PngHeader(c.w, c.h));
        LuRGBImagePointer image(path);
        EXPECT_EQ(image.IsValid(), c.accepted) << c.w << "x" << c.h << ": " << image.ErrorText();
        // The IDAT that PngHeader writes cannot decode, so even an accepted header yields no
        // pixels.
        EXPECT_EQ(image.GetPixels(), nullptr) << "no image data in the file";
    }
    LuBmpImage bmp;
    LuString why;
    BmpSpec s = Bmp24();
    s.width = 70000;
    s.height = 70000;
    // The claimed 70000 x 70000 dwarfs the 24 pixel bytes actually present, and the expected
    // reason is the size refusal.
    EXPECT_FALSE(PIXMILL::DecodeBmp(MakeBmp(s).data(), MakeBmp(s).size(), bmp, why));
    EXPECT_NE(why.find("refused"), std::string::npos) << why;
}

TEST(RGBImagePointer, HostileChunkLengthCostsNoMemory) {
    // A side chunk claiming almost 2 GB in a file of 60 bytes: refused without allocating it (this once
    // made libpng take 2 GB and 4 seconds per file). Checked in a child process by its peak memory.
    Bytes bytes = PngHeader(2, 1);
    // Keeping 33 bytes keeps the signature and IHDR and drops the IDAT that PngHeader adds.
    bytes.resize(33);  // signature and IHDR only
    // Four length bytes, the type sPLT, and only eight body bytes, so the file ends long before
    // the claimed length.
    bytes.insert(bytes.end(), {0x72, 0x70, 0x70, 0x70, 's', 'P', 'L', 'T', 'p', 'a', 'l', 0, 8, 1, 2, 3});
    const std::string path = TempFile("hostile-chunk.png");
    WriteBytes(path, bytes);
    // The check runs in a child process, so the peak resident size measures this one read alone.
    // On Linux ru_maxrss is in kilobytes, which makes the bound 256 MB. The child exits with 0
    // only if the file is refused within that bound.
    EXPECT_EXIT(
        {
            LuRGBImagePointer image(path);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::exit(!image.IsValid() && usage.ru_maxrss < 256 * 1024 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ImageDecoders, MemoryAndFileDecodeAlike) {
    const std::string path = TempFile("memory.png");
    const PngSpec s = MakePng(3, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    WritePng(path, s);
    const Bytes file = ReadBytes(path);
    // ImageSource points into the bytes read from the file, so the decoders work from memory.
    PIXMILL::ImageSource src;
    src.data = file.data();
    src.size = file.size();
    int w = 0, h = 0;
    Bytes rgb;
    LuString why;
    ASSERT_TRUE(PIXMILL::DecodePng(src, w, h, rgb, why)) << why;
    EXPECT_EQ(rgb, s.packedRows);
    // Dropping the last 20 bytes cuts into the end of the file. The failed decode also empties
    // rgb, which still held the previous result.
    src.size = file.size() - 20;
    EXPECT_FALSE(PIXMILL::DecodePng(src, w, h, rgb, why));
    EXPECT_TRUE(rgb.empty());

    const std::string jpg = TempFile("memory.jpg");
    WriteJpeg(jpg, 16, 16, true, QuadrantPixels(true));
    const Bytes jfile = ReadBytes(jpg);
    src.data = jfile.data();
    src.size = jfile.size();
    ASSERT_TRUE(PIXMILL::DecodeJpeg(src, w, h, rgb, why)) << why;
    EXPECT_EQ(w, 16);
    EXPECT_EQ(rgb.size(), 16u * 16u * 3u);
    // A source of zero size fails.
    src.size = 0;
    EXPECT_FALSE(PIXMILL::DecodeJpeg(src, w, h, rgb, why));
}

// ---------------------------------------------------------------------------------------------------
// BMP

struct BmpCase {
    const char* name;
    BmpSpec spec;
    // bits is the depth the reader must report; expected is RGB, top row first.
    int bits;
    Bytes expected;
};

std::vector<BmpCase> BmpCases() {
    std::vector<BmpCase> cases;
    cases.push_back({"bottom-up 24-bit with padded rows", Bmp24(), 24, kBmp24Rgb});
    {
        BmpSpec s = Bmp24();
        s.headerSize = 124;
        cases.push_back({"24-bit with a V5 header", s, 24, kBmp24Rgb});
    }
    {
        BmpSpec s = Bmp24();
        s.height = -2;  // the same rows, now read top-down
        // Top-down order swaps the two 9-byte rows of the expected data.
        Bytes expected(kBmp24Rgb.begin() + 9, kBmp24Rgb.end());
        expected.insert(expected.end(), kBmp24Rgb.begin(), kBmp24Rgb.begin() + 9);
        cases.push_back({"top-down 24-bit", s, 24, expected});
    }
    {
        BmpSpec s;
        s.width = 3;
        s.height = 2;
        s.bits = 8;
        // coloursUsed 2 limits the palette to its two entries, so index 5 decodes as black, 0, 0,
        // 0.
        s.coloursUsed = 2;
        // Entries are stored as blue, green, red, 0, so entry 0 decodes as 10, 20, 30 and entry 1
        // as 40, 50, 60.
        s.palette = {30, 20, 10, 0, 60, 50, 40, 0};
        s.pixels = {1, 0, 1, 0, /* bottom */ 0, 5, 1, 0 /* top: 5 is beyond the palette */};
        cases.push_back({"8-bit palette", s, 8, {10, 20, 30, 0, 0, 0, 40, 50, 60, 40, 50, 60, 10, 20, 30, 40, 50, 60}});
    }
    {
        BmpSpec s;
        s.width = 10;
        s.height = 2;
        s.bits = 1;
        s.palette = {0, 0, 0, 0, 255, 255, 255, 0};
        // A width of 10 needs 10 bits, which take two bytes padded to four. The bottom row sets
        // all ten bits, hence 30 bytes of 255. The top row's bits are 1 0 1 0 0 0 0 0, then 0 1.
        s.pixels = {0xFF, 0xC0, 0, 0, /* bottom */ 0b10100000, 0b01000000, 0, 0};
        Bytes expected;
        const int top[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
        for (int v : top) expected.insert(expected.end(), 3, static_cast<uint8_t>(v ? 255 : 0));
        expected.insert(expected.end(), 30, 255);
        cases.push_back({"1-bit", s, 1, expected});
    }
    {
        BmpSpec s;
        s.width = 2;
        s.height = 1;
        s.bits = 32;
        // The fourth byte of each pixel is ignored; the first three are blue, green and red.
        s.pixels = {3, 2, 1, 0xAA, 6, 5, 4, 0xBB};
        cases.push_back({"32-bit", s, 32, {1, 2, 3, 4, 5, 6}});
    }
    {
        BmpSpec s;
        s.width = 1;
        s.height = 1;
        s.bits = 32;
        s.compression = 3;
        s.masks = {0x00, 0xFF, 0x00, 0x00, /* red in byte 1 */ 0x00, 0x00, 0xFF, 0x00, /* green in byte 2 */
                   0x00, 0x00, 0x00, 0xFF /* blue in byte 3 */};
        // With the masks above, the first byte, 0x99, belongs to no channel.
        s.pixels = {0x99, 11, 22, 33};
        cases.push_back({"32-bit bitfields", s, 32, {11, 22, 33}});
    }
    return cases;
}

TEST(BmpFiles, DecodeSupportedDepths) {
    for (const BmpCase& c : BmpCases()) {
        const std::string path = TempFile("case.bmp");
        WriteBytes(path, MakeBmp(c.spec));
        LuBmpImage bmp;
        LuString why;
        // The read returns RGB, top row first, and a positive height even for top-down files.
        ASSERT_TRUE(ReadBmpFile(path, bmp, &why)) << c.name << ": " << why;
        EXPECT_EQ(bmp.width, c.spec.width) << c.name;
        EXPECT_EQ(bmp.height, std::abs(c.spec.height)) << c.name;
        EXPECT_EQ(bmp.bitsPerPixel, c.bits) << c.name;
        EXPECT_EQ(bmp.rgb, c.expected) << c.name;
    }
}

TEST(BmpFiles, RefuseWhatTheyCannotReadWithAReason) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Each damaged case starts from the 78-byte good file.
    const Bytes good = MakeBmp(Bmp24());
    BmpSpec sixteen = Bmp24();
    sixteen.bits = 16;
    BmpSpec rle = Bmp24();
    rle.bits = 8;
    rle.compression = 1;
    BmpSpec zeroWidth = Bmp24();
    zeroWidth.width = 0;
    Bytes badOffset = good;
    // Offset 10 points inside the 54 bytes of headers.
    Put32(badOffset, 10, 10);
    Bytes offsetPastEnd = good;
    // 4000 lies past the end of the 78-byte file.
    Put32(offsetPastEnd, 10, 4000);
    Bytes hugeHeader = good;
    Put32(hugeHeader, 14, 0x7FFFFFF0);
    Bytes notBm = good;
    notBm[0] = 'X';
    // Each reason must appear in the error text together with the file name.
    const std::vector<Case> cases = {
        {"truncated pixels", Bytes(good.begin(), good.end() - 1), "truncated"},
        {"headers only", Bytes(good.begin(), good.begin() + 54), "truncated"},
        {"short header", Bytes(good.begin(), good.begin() + 30), "too short"},
        {"16-bit", MakeBmp(sixteen), "16 bits"},
        {"run-length", MakeBmp(rle), "compression"},
        {"zero width", MakeBmp(zeroWidth), "bad size"},
        {"offset inside headers", badOffset, "offset"},
        {"offset past the end", offsetPastEnd, "offset"},
        {"huge header size", hugeHeader, "header"},
        {"no signature", notBm, "signature"},
    };
    for (const Case& c : cases) {
        const std::string path = TempFile("bad.bmp");
        WriteBytes(path, c.bytes);
        LuBmpImage bmp;
        LuString why;
        EXPECT_FALSE(ReadBmpFile(path, bmp, &why)) << c.name;
        EXPECT_NE(why.find("bad.bmp"), std::string::npos) << c.name << ": " << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    LuBmpImage bmp;
    LuString why;
    // A file that does not exist also fails, with its name in the reason.
    EXPECT_FALSE(ReadBmpFile(TempFile("missing.bmp"), bmp, &why));
    EXPECT_NE(why.find("missing.bmp"), std::string::npos) << why;
}

TEST(BmpFiles, AlphaMasksAreEightBitOpacities) {
    BmpSpec s;
    s.width = 3;
    s.height = 2;
    s.bits = 8;
    // The palette has a full 256 entries, all black, so the opacity comes from the index itself
    // and not from the palette colours.
    s.palette.assign(256 * 4, 0);
    s.pixels = {0, 128, 255, 0, /* bottom */ 10, 20, 30, 0};
    const std::string path = TempFile("mask.bmp");
    WriteBytes(path, MakeBmp(s));
    LuAlphaMask mask;
    LuString why;
    ASSERT_TRUE(ReadBmpAlphaMask(path, mask, &why)) << why;
    ASSERT_EQ(mask.width, 3);
    ASSERT_EQ(mask.height, 2);
    // Rows come out top row first: 10, 20, 30, then the stored bottom row 0, 128, 255. At(2, 1) is
    // the last of those.
    EXPECT_EQ(mask.opacity, (Bytes{10, 20, 30, 0, 128, 255}));
    EXPECT_EQ(mask.At(2, 1), 255);

    const std::string rgb = TempFile("mask24.bmp");
    WriteBytes(rgb, MakeBmp(Bmp24()));
    // Only 8-bit files carry a mask, so a 24-bit file is refused, and the reason names the depth
    // needed.
    EXPECT_FALSE(ReadBmpAlphaMask(rgb, mask, &why));
    EXPECT_NE(why.find("8-bit"), std::string::npos) << why;
}

TEST(ImageDimensions, ByExtensionWithThePlaceholderForMissingFiles) {
    const std::string bmp = TempFile("dims.BMP");
    WriteBytes(bmp, MakeBmp(Bmp24()));
    const std::string png = TempFile("dims.png");
    WritePng(png, MakePng(7, 5, PNG_COLOR_TYPE_GRAY, 8, Bytes(35, 0)));
    const std::string jpg = TempFile("dims.jpg");
    WriteJpeg(jpg, 16, 16, true, QuadrantPixels(true));
    BmpSpec topDown = Bmp24();
    topDown.height = -2;
    topDown.headerSize = 124;
    const std::string td = TempFile("topdown.bmp");
    WriteBytes(td, MakeBmp(topDown));
    struct Case {
        std::string name;
        bool answered;
        unsigned w, h;
    };
    // Files that exist report their own size, and a top-down V5 BMP reports a positive height. A
    // missing file with .png, .jpg, .jpe or .bmp still answers 400 x 32. Other extensions answer
    // false and leave w and h untouched.
    const Case cases[] = {
        {bmp, true, 3, 2},
        {td, true, 3, 2},
        {png, true, 7, 5},
        {jpg, true, 16, 16},
        {TempFile("missing.png"), true, 400, 32},
        {TempFile("missing.jpg"), true, 400, 32},
        {TempFile("missing.jpe"), true, 400, 32},
        {TempFile("missing.bmp"), true, 400, 32},
        {TempFile("missing.gif"), false, 0, 0},
        {TempFile("dims.jpeg"), false, 0, 0},
        {TempFile("noextension"), false, 0, 0},
    };
    for (const Case& c : cases) {
        unsigned w = 0, h = 0;
        EXPECT_EQ(GetImageDimensions(c.name, w, h), c.answered) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
}

TEST(ExtractColorData, CopiesTheRectangleTopRowFirst) {
    const std::string path = TempFile("extract.bmp");
    WriteBytes(path, MakeBmp(Bmp24()));
    unsigned size = 0;
    uint32_t bits = 0;
    // Columns 1 to 2 and rows 0 to 1, with right and bottom exclusive: 2 x 2 pixels at 3 bytes
    // each, 12 bytes in all, with no row padding.
    const auto data = ExtractColorData(path, CRect(1, 0, 3, 2), size, bits);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(bits, 24u);
    // Top row green, blue; bottom row black, grey; bytes blue, green, red.
    EXPECT_EQ(Bytes(data.get(), data.get() + size), (Bytes{0, 255, 0, 255, 0, 0, 0, 0, 0, 128, 128, 128}));

    // A rectangle past the right edge, with a negative left, past the bottom, or of zero width
    // each gives null.
    for (const CRect& r : {CRect(2, 0, 4, 2), CRect(-1, 0, 1, 1), CRect(0, 1, 3, 3), CRect(1, 1, 1, 2)})
        EXPECT_EQ(ExtractColorData(path, r, size, bits), nullptr) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(ExtractColorData(TempFile("missing.bmp"), CRect(0, 0, 1, 1), size, bits), nullptr);
}

TEST(CompatibleBitmap, ConvertsToTheContextFormat) {
    const std::string path = TempFile("compatible.bmp");
    WriteBytes(path, MakeBmp(Bmp24()));
    uint16_t screen = 0;
    // The one-pixel RGB565 context only supplies the target format.
    LuDrawingContext dc(&screen, 1, 1, 2, LuPixelFormat::RGB565());
    LuCompatibleBitmap bitmap(&dc);
    // Loads the top row of the 3 x 2 file, converted to the context's RGB565 values.
    ASSERT_TRUE(bitmap.LoadFromFile(path, CRect(0, 0, 3, 1)));
    LuDrawingContext pixels = bitmap.Context();
    ASSERT_EQ(pixels.Width(), 3);
    EXPECT_EQ(pixels.GetRawPixel(0, 0), 0xF800u);  // red
    EXPECT_EQ(pixels.GetRawPixel(1, 0), 0x07E0u);  // green
    EXPECT_EQ(pixels.GetRawPixel(2, 0), 0x001Fu);  // blue
    // An empty path or a null context makes loading fail.
    EXPECT_FALSE(bitmap.LoadFromFile("", CRect(0, 0, 1, 1)));
    LuCompatibleBitmap orphan(nullptr);
    EXPECT_FALSE(orphan.LoadFromFile(path, CRect(0, 0, 1, 1)));
}

}  // namespace
