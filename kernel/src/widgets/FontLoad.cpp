// Loading fonts: the glyphs of a bitmap font from its marker row, and of a mono font from the empty
// columns of its alpha mask. Glyphs are found in the picture file itself (exact colours and
// opacities, whatever the display format); the surface is then filled through the engine.
#include "kernel/Font.h"

#include "imagetools/ImageFiles.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

#include <vector>

namespace {

constexpr size_t kMaxGlyphs = 256;

// The colours of row 0 of a picture; false with `error` set when it cannot be read.
bool ReadMarkerRow(const LuString& path, int& width, int& height, std::vector<uint32_t>& row, LuString& error) {
    if (path.tailequi(".bmp")) {
        LuBmpImage image;
        if (!ReadBmpFile(path, image, &error)) return false;
        width = image.width;
        height = image.height;
        row.resize(static_cast<size_t>(width));
        for (size_t x = 0; x < row.size(); ++x) {
            const uint8_t* p = &image.rgb[x * 3];
            row[x] = p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
        }
        return true;
    }
    LuRGBImagePointer image(path);
    if (!image.IsValid() || !image.GetPixels()) {
        error = image.ErrorText().empty() ? LuString(path + ": cannot be read") : image.ErrorText();
        return false;
    }
    width = image.Width();
    height = image.Height();
    row.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = image.GetPixel(x, 0);
    return true;
}

}  // namespace

std::unique_ptr<LuFont> LuBitmapFont::Copy() const { return std::make_unique<LuBitmapFont>(*this); }

bool LuBitmapFont::Init(const char* file, const char* characters) {
    BeginInit(characters);
    if (!file) return Fail("(no file): no font picture given");
    const LuString path = MIVOR::detail::GraphicsFilename(file);
    int width = 0, height = 0;
    std::vector<uint32_t> marker;
    LuString error;
    if (!ReadMarkerRow(path, width, height, marker, error)) return Fail(error);
    if (width < 1 || height < 2) return Fail(path + ": too small for a marker row above the glyphs");
    SetImageSize(width, height - 1);
    if (!Create(static_cast<unsigned>(width), static_cast<unsigned>(height))) return Fail(path + ": no surface for the font");
    if (!CopyDIBToSurface(path.c_str(), false, false)) return Fail(path + ": the engine cannot load it");

    // A glyph runs from where the previous one ended to where the marker colour changes.
    std::vector<CRect> glyphs;
    for (int x = 0; x < width && glyphs.size() < kMaxGlyphs;) {
        const int start = x;
        const uint32_t colour = marker[static_cast<size_t>(x)];
        while (x < width && marker[static_cast<size_t>(x)] == colour) ++x;
        glyphs.emplace_back(start, 1, x, height);
    }
    AssignGlyphs(glyphs);
    return true;
}

std::unique_ptr<LuFont> LuMonoFont::Copy() const { return std::make_unique<LuMonoFont>(*this); }

bool LuMonoFont::Init(const char* file, const char* characters) {
    if (!MIVOR::detail::Engine()) return false;
    BeginInit(characters);
    if (!file) return Fail("(no file): no font picture given");
    const LuString path = MIVOR::detail::GraphicsFilename(file);
    LuAlphaMask mask;
    LuString error;
    if (!ReadBmpAlphaMask(path, mask, &error)) return Fail(error);
    const int width = mask.width;
    const int height = mask.height;
    if (width < 1 || height < 1) return Fail(path + ": an empty picture");
    SetImageSize(width, height);
    if (!Create(static_cast<unsigned>(width), static_cast<unsigned>(height))) return Fail(path + ": no surface for the font");
    Fill(colour_, colour_);
    if (!LoadAlphaMask(path)) return Fail(path + ": the engine cannot use it as an alpha mask");
    maskFile_ = path;

    std::vector<bool> empty(static_cast<size_t>(width), true);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (mask.At(x, y) != 0) empty[static_cast<size_t>(x)] = false;
        }
    }
    const auto isEmpty = [&](int x) { return empty[static_cast<size_t>(x)]; };
    // The next run of non-empty columns at or after `from`; false when there is none.
    const auto nextGlyph = [&](int from, CRect& glyph) {
        int x = from;
        while (x < width && isEmpty(x)) ++x;
        if (x >= width) return false;
        const int start = x;
        while (x < width && !isEmpty(x)) ++x;
        glyph = CRect(start, 0, x, height);
        return true;
    };

    std::vector<CRect> glyphs;
    CRect glyph;
    if (!nextGlyph(0, glyph)) return Fail(path + ": holds no glyph (every column is transparent)");
    glyphs.push_back(glyph);
    const LuString& chars = Characters();
    int end = glyph.right;  // the column after the previous glyph
    for (size_t i = 1; i < chars.size() && glyphs.size() < kMaxGlyphs; ++i) {
        if (chars[i] == ' ') {
            int x = end;
            while (x < width && isEmpty(x)) ++x;
            glyph = CRect(end, 0, x, height);
        } else if (!nextGlyph(end, glyph)) {
            break;
        }
        glyphs.push_back(glyph);
        end = glyph.right;
    }
    AssignGlyphs(glyphs);
    return true;
}

void LuMonoFont::SetColor(uint32_t colour) {
    colour_ = colour;
    if (IsLoaded()) Fill(colour_, colour_);
}

void LuMonoFont::OnRestore(bool afterModeSwitch) {
    (void)afterModeSwitch;
    if (!IsLoaded()) return;
    Fill(colour_, colour_);
    if (!maskFile_.empty() && !HasAlphaMask()) LoadAlphaMask(maskFile_);
}
