// Every picture of the game data against the picture sheet, data/pictures.tsv: format, size, frame
// grid, colour key or mask; that every generated picture is listed; and the picture-specific rules the
// engines and the kernel depend on (tile geometry, the status font's glyph runs, a key colour that
// survives 16-bit conversion).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "ImageFiles.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    int line = 0;
    std::string path;
    int width = 0, height = 0, cols = 0, rows = 0, frames = 0;
    std::string format;
    std::string transparency;  // "opaque", "opacity", "key #rrggbb", "mask <path>"
    QRgb key = 0;
    std::string mask;
};

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

// Expands "{a..b}" into one path per number.
std::vector<std::string> Expand(const std::string& path) {
    static const std::regex range(R"(\{(\d+)\.\.(\d+)\})");
    std::smatch m;
    if (!std::regex_search(path, m, range)) return {path};
    std::vector<std::string> out;
    for (int i = std::stoi(m[1]); i <= std::stoi(m[2]); ++i) {
        out.push_back(m.prefix().str() + std::to_string(i) + m.suffix().str());
    }
    return out;
}

bool Pair(const std::string& s, int& a, int& b) {
    return std::sscanf(s.c_str(), "%dx%d", &a, &b) == 2 && a > 0 && b > 0;
}

class PictureSheet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data = Env("SORVALY_DATA_DIR");
        std::ifstream in(Env("SORVALY_SOURCE_DIR") + "/data/pictures.tsv");
        std::string line;
        int n = 0;
        bool header = true;
        while (std::getline(in, line)) {
            ++n;
            if (line.empty() || line[0] == '#') continue;
            if (header) {  // the column names
                header = false;
                continue;
            }
            std::vector<std::string> f = Split(line, '\t');
            Row r;
            r.line = n;
            if (f.size() != 7 || !Pair(f[1], r.width, r.height) || !Pair(f[2], r.cols, r.rows)) {
                sheetErrors.push_back("line " + std::to_string(n) + ": not path, WxH, CxR, frames, format, transparency, what");
                continue;
            }
            r.frames = std::atoi(f[3].c_str());
            r.format = f[4];
            r.transparency = f[5];
            if (r.transparency.rfind("key #", 0) == 0) r.key = QColor(QString::fromStdString(r.transparency.substr(4))).rgb();
            if (r.transparency.rfind("mask ", 0) == 0) r.mask = r.transparency.substr(5);
            for (const std::string& p : Expand(f[0])) {
                Row e = r;
                e.path = p;
                rows.push_back(e);
            }
        }
    }

    static std::string Path(const Row& r) { return data + "/" + r.path; }

    static inline std::string data;
    static inline std::vector<Row> rows;
    static inline std::vector<std::string> sheetErrors;
};

TEST_F(PictureSheet, SheetIsWellFormed) {
    EXPECT_TRUE(sheetErrors.empty()) << sheetErrors.front();
    ASSERT_GT(rows.size(), 100u);
    std::set<std::string> seen;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_TRUE(seen.insert(r.path).second) << "listed twice";
        EXPECT_TRUE(r.format == "bmp24" || r.format == "bmp8" || r.format == "png" || r.format == "jpg");
        EXPECT_TRUE(r.transparency == "opaque" || r.transparency == "opacity" || r.key || !r.mask.empty())
            << r.transparency;
        EXPECT_GE(r.frames, 1);
        EXPECT_LE(r.frames, r.cols * r.rows) << "more frames than grid cells";
        EXPECT_EQ(r.width % r.cols, 0) << "columns do not divide the width";
        EXPECT_EQ(r.height % r.rows, 0) << "rows do not divide the height";
    }
}

TEST_F(PictureSheet, EveryPictureHasItsFormatAndSize) {
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        ImageHeader h = ReadImageHeader(Path(r));
        EXPECT_EQ(h.problem, "");
        EXPECT_EQ(h.format, r.format);
        EXPECT_EQ(h.width, r.width);
        EXPECT_EQ(h.height, r.height);
    }
}

TEST_F(PictureSheet, KeyedPicturesHoldTheKeyAtTheirOrigin) {
    int keyed = 0;
    for (const Row& r : rows) {
        if (!r.key) continue;
        SCOPED_TRACE(r.path);
        ++keyed;
        QImage img(QString::fromStdString(Path(r)));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.pixel(0, 0) | 0xff000000u, r.key | 0xff000000u);
    }
    EXPECT_GT(keyed, 30);
}

TEST_F(PictureSheet, MasksMatchTheirPictures) {
    std::map<std::string, const Row*> byPath;
    for (const Row& r : rows) byPath[r.path] = &r;
    for (const Row& r : rows) {
        if (r.mask.empty()) continue;
        SCOPED_TRACE(r.path);
        ASSERT_TRUE(byPath.count(r.mask)) << "mask " << r.mask << " is not in the sheet";
        const Row& m = *byPath[r.mask];
        EXPECT_EQ(m.format, "bmp8");
        EXPECT_EQ(m.transparency, "opacity");
        EXPECT_EQ(m.width, r.width);
        EXPECT_EQ(m.height, r.height);
        EXPECT_EQ(m.cols, r.cols);
        EXPECT_EQ(m.rows, r.rows);
    }
}

// A frame with nothing visible in it means the drawing and the grid disagree. Only the shadow's frame 0
// is meant to be empty: it is the shadow of a tile with no lower neighbour to fall on.
TEST_F(PictureSheet, EveryUsedFrameShowsSomething) {
    for (const Row& r : rows) {
        if (r.transparency == "opaque" || r.format == "jpg") continue;
        SCOPED_TRACE(r.path);
        const int fw = r.width / r.cols, fh = r.height / r.rows;
        std::vector<uint8_t> opacity;
        QImage img;
        int w = 0, h = 0;
        if (r.format == "bmp8") {
            opacity = ReadBmp8(Path(r), w, h);
            ASSERT_EQ(opacity.size(), size_t(r.width) * r.height);
        } else if (!r.mask.empty()) {
            opacity = ReadBmp8(data + "/" + r.mask, w, h);
            ASSERT_EQ(opacity.size(), size_t(r.width) * r.height);
        } else {
            img = QImage(QString::fromStdString(Path(r)));
            ASSERT_FALSE(img.isNull());
        }
        const bool shadow = r.path.find("shadow") != std::string::npos;
        for (int f = shadow ? 1 : 0; f < r.frames; ++f) {
            const int x0 = (f % r.cols) * fw, y0 = (f / r.cols) * fh;
            bool visible = false;
            for (int y = y0; y < y0 + fh && !visible; ++y) {
                for (int x = x0; x < x0 + fw && !visible; ++x) {
                    visible = img.isNull() ? opacity[size_t(y) * r.width + x] > 1
                                           : (img.pixel(x, y) | 0xff000000u) != (r.key | 0xff000000u);
                }
            }
            EXPECT_TRUE(visible) << "frame " << f << " is empty";
        }
    }
}

TEST_F(PictureSheet, EveryGeneratedPictureIsListed) {
    std::set<std::string> listed;
    for (const Row& r : rows) listed.insert(r.path);
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".bmp" && ext != ".png" && ext != ".jpg") continue;
        ++found;
        std::string rel = fs::relative(entry.path(), data).generic_string();
        EXPECT_TRUE(listed.count(rel)) << rel << " is not in data/pictures.tsv";
    }
    EXPECT_EQ(found, static_cast<int>(listed.size()));
}

// Each 48 x 60 tile frame: the face the hit test uses (x 6..48, y 0..54) is solid, and the corners the
// tile's outline cuts off (top left, top right, bottom left, bottom right) are transparent.
TEST_F(PictureSheet, TileFramesHaveASolidFaceAndTransparentCorners) {
    int sets = 0;
    for (const Row& r : rows) {
        if (r.path.rfind("Pictures/tiles/", 0) != 0) continue;
        SCOPED_TRACE(r.path);
        ++sets;
        QImage img(QString::fromStdString(Path(r)));
        ASSERT_EQ(img.size(), QSize(432, 300));
        const QRgb key = r.key | 0xff000000u;
        for (int f = 0; f < 45; ++f) {
            const int x0 = (f % 9) * 48, y0 = (f / 9) * 60;
            int holes = 0;
            for (int y = 3; y < 51; ++y) {
                for (int x = 9; x < 45; ++x) holes += (img.pixel(x0 + x, y0 + y) | 0xff000000u) == key;
            }
            EXPECT_EQ(holes, 0) << "frame " << f << " has transparent pixels inside its face";
            for (auto [cx, cy] : {std::pair{0, 0}, {47, 0}, {0, 59}, {47, 59}}) {
                EXPECT_EQ(img.pixel(x0 + cx, y0 + cy) | 0xff000000u, key) << "frame " << f << " corner " << cx << "," << cy;
            }
            // The thickness: left of the face and below it the tile is drawn, not keyed.
            EXPECT_NE(img.pixel(x0 + 3, y0 + 30) | 0xff000000u, key) << "frame " << f << " has no left edge";
            EXPECT_NE(img.pixel(x0 + 24, y0 + 57) | 0xff000000u, key) << "frame " << f << " has no bottom edge";
        }
    }
    EXPECT_EQ(sets, 16);
}

// The kernel's mono font reads glyphs as runs of columns that are not fully transparent. The status
// counters need every character equally wide, the space too, and the font (with its shadow 2 pixels
// lower) must fit the 23 pixels below y = 577.
TEST_F(PictureSheet, StatusFontHasOneGlyphPerCharacterAllEquallyWide) {
    int w = 0, h = 0;
    std::vector<uint8_t> m = ReadBmp8(data + "/Pictures/font/mono.bmp", w, h);
    ASSERT_FALSE(m.empty());
    auto empty = [&](int x) {
        for (int y = 0; y < h; ++y) {
            if (m[size_t(y) * w + x]) return false;
        }
        return true;
    };
    const std::string chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?:/-% ";
    std::vector<int> widths;
    int x = 0;
    for (char c : chars) {
        int start;
        if (c == ' ') {
            start = x;
            while (x < w && empty(x)) ++x;
            EXPECT_LT(x, w) << "the space's run is not closed by a column";
        } else {
            while (x < w && empty(x)) ++x;
            start = x;
            while (x < w && !empty(x)) ++x;
        }
        widths.push_back(x - start);
    }
    ASSERT_EQ(widths.size(), chars.size());
    for (size_t i = 0; i < widths.size(); ++i) EXPECT_EQ(widths[i], widths[0]) << "character '" << chars[i] << "'";
    EXPECT_GT(widths[0], 5);
    EXPECT_LE(h + 2, 600 - 577);
}

// The 2D engine converts pictures to 16 bits with error diffusion along each row: channel c becomes
// (c + half step + carried error) >> (8 - bits), clamped at 255. A key colour is only of use when
// every key pixel converts like pixel (0, 0), whatever stands to its left.
uint16_t To565(const std::vector<QRgb>& row, size_t index) {
    int carry[3] = {0, 0, 0};
    const int bits[3] = {5, 6, 5};
    uint16_t out = 0;
    for (size_t i = 0; i <= index; ++i) {
        const int c[3] = {qRed(row[i]), qGreen(row[i]), qBlue(row[i])};
        out = 0;
        for (int k = 0; k < 3; ++k) {
            int v = std::min(255, c[k] + (1 << (7 - bits[k])) + carry[k]);
            int stored = v >> (8 - bits[k]);
            carry[k] = v - (stored << (8 - bits[k]));
            out = static_cast<uint16_t>((out << bits[k]) | stored);
        }
    }
    return out;
}

TEST_F(PictureSheet, KeyColourSurvivesSixteenBitConversion) {
    std::set<QRgb> keys;
    for (const Row& r : rows) {
        if (r.key) keys.insert(r.key);
    }
    ASSERT_EQ(keys.size(), 1u) << "one key colour for all pictures";
    const QRgb key = *keys.begin();
    const uint16_t expected = To565({key}, 0);
    for (QRgb left : {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(7, 3, 7), qRgb(250, 1, 250), qRgb(123, 201, 45)}) {
        std::vector<QRgb> row = {left, left, key, key, key};
        for (size_t i = 2; i < row.size(); ++i) EXPECT_EQ(To565(row, i), expected) << std::hex << left << " then key";
    }
    // Pure magenta would not do: its green channel flickers between 0 and 1 along a row.
    EXPECT_NE(To565({qRgb(255, 0, 255), qRgb(255, 0, 255)}, 1), To565({qRgb(255, 0, 255)}, 0));
}

}  // namespace
