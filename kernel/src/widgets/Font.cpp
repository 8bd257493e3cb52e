// Fonts: the glyph table, measuring and printing text (tabs, clip, extrude, centring, wrapping), and
// the text box. The two loaders are in FontLoad.cpp.
#include "kernel/Font.h"

#include "kernel/Mivor.h"

#include <algorithm>

LuFont::LuFont() = default;

LuFont::LuFont(const LuFont& other) : LuSurface() { *this = other; }

LuFont& LuFont::operator=(const LuFont& other) {
    if (this == &other) return *this;
    LuSurface::operator=(other.Clone());
    extrude_ = other.extrude_;
    std::copy(std::begin(other.glyphs_), std::end(other.glyphs_), glyphs_);
    clip_ = other.clip_;
    std::copy(std::begin(other.tabStops_), std::end(other.tabStops_), tabStops_);
    tabCount_ = other.tabCount_;
    characters_ = other.characters_;
    loaded_ = other.loaded_;
    imageWidth_ = other.imageWidth_;
    glyphHeight_ = other.glyphHeight_;
    spacing_ = other.spacing_;
    error_ = other.error_;
    return *this;
}

void LuFont::BeginInit(const char* characters) {
    characters_ = characters ? characters : "";
    loaded_ = true;
    error_.clear();
    for (CRect& g : glyphs_) g = CRect();
}

bool LuFont::Fail(const LuString& reason) {
    error_ = reason;
    loaded_ = false;
    for (CRect& g : glyphs_) g = CRect();
    MIVOR::DebugTrace("Cannot load font %s\n", reason.c_str());
    return false;
}

void LuFont::AssignGlyphs(const std::vector<CRect>& glyphs) {
    if (glyphs.empty()) return;
    for (CRect& g : glyphs_) g = glyphs.front();
    const size_t n = std::min({glyphs.size(), characters_.size(), size_t{256}});
    for (size_t i = 1; i < n; ++i) glyphs_[static_cast<unsigned char>(characters_[i])] = glyphs[i];
    if (glyphs.size() < std::min(characters_.size(), size_t{256})) {
        MIVOR::DebugTrace("WARNING: the font picture holds %d glyphs for %d characters\n", static_cast<int>(glyphs.size()),
                          static_cast<int>(characters_.size()));
    }
}

void LuFont::SetSpacing(unsigned pixels) {
    if (loaded_) spacing_ = static_cast<int32_t>(pixels);
}

void LuFont::SetTabStops(const int* stops, unsigned count) {
    if (!stops) {
        tabCount_ = 0;
        return;
    }
    if (count >= kMaxTabStops) return;
    std::copy(stops, stops + count, tabStops_);
    tabCount_ = count;
}

unsigned LuFont::CalcWidth(const char* text) const {
    if (!text) return 0;
    int64_t width = extrude_;
    for (const char* c = text; *c; ++c) width += glyphs_[static_cast<unsigned char>(*c)].Width() + spacing_;
    return static_cast<unsigned>(std::max<int64_t>(0, width));
}

LuString LuFont::OutText(const char* text, unsigned x, unsigned y, LuSurface* target) {
    LuString drawn;
    if (!text || !loaded_) return drawn;
    LuSurface& to = target ? *target : MIVOR::BackBuffer();
    const int64_t targetWidth = to.Width();
    const int64_t targetHeight = to.Height();
    for (int64_t pass = 0; pass <= extrude_; ++pass) {
        int64_t pen = x;
        uint32_t tabsUsed = 0;
        for (const char* c = text; *c; ++c) {
            if (*c == '\t' && tabsUsed < tabCount_) {
                pen = int64_t{x} + tabStops_[tabsUsed++];
                continue;
            }
            const CRect& glyph = glyphs_[static_cast<unsigned char>(*c)];
            const int64_t gx = pen + pass;
            const int64_t gy = int64_t{y} + pass;
            pen += glyph.Width() + spacing_;
            if (gx < 0 || gy < 0 || gx + glyph.Width() >= targetWidth || gy + glyph.Height() >= targetHeight) continue;
            if (pass == 0) drawn += *c;
            CRect source = glyph;
            source.right = static_cast<int32_t>(std::min<int64_t>(source.right, source.left + int64_t{clip_.right} - gx));
            source.bottom = static_cast<int32_t>(std::min<int64_t>(source.bottom, source.top + int64_t{clip_.bottom} - gy));
            if (source.IsRectEmpty()) continue;
            to.BltFast(*this, static_cast<int>(gx), static_cast<int>(gy), &source);
        }
    }
    return drawn;
}

void LuFont::CenterText(const char* text, const CRect& rect, LuSurface* target) {
    if (!text || rect.Width() <= 0) return;
    const int64_t width = CalcWidth(text);
    if (width >= rect.Width()) return;
    const int64_t x = rect.left + (rect.Width() - width) / 2;
    if (x < 0 || rect.top < 0) return;
    OutText(text, static_cast<unsigned>(x), static_cast<unsigned>(rect.top), target);
}

void LuFont::WrapText(const char* text, const CRect& rect, LuSurface* target) {
    if (!text) return;
    int64_t x = rect.left;
    int64_t y = rect.top;
    const int64_t spaceWidth = CalcWidth(" ");
    const auto newLine = [&] {
        x = rect.left;
        y += glyphHeight_;
    };
    // After a line break further spaces are dropped: every line starts at the left edge.
    bool lineStart = false;
    LuString rest(text);
    while (!rest.empty()) {
        const size_t end = rest.find_first_of(" \n");
        const LuString word = rest.substr(0, end);
        const bool breakAfter = end != LuString::npos && rest[end] == '\n';
        rest = end == LuString::npos ? LuString() : LuString(rest.substr(end + 1));
        if (!word.empty()) {
            const LuString shown = " " + word;
            const int64_t width = CalcWidth(shown.c_str());
            // A word wider than the whole line stays on the line it starts, rather than leaving it empty.
            if (x + width > rect.right && x > rect.left) newLine();
            if (y + glyphHeight_ >= rect.bottom) break;
            if (x >= 0 && y >= 0) OutText(shown.c_str(), static_cast<unsigned>(x), static_cast<unsigned>(y), target);
            x += width;
            lineStart = false;
        } else if (!breakAfter && !lineStart) {
            // A space beyond the one every word brings: the text's own spacing. A run of them that
            // reaches the right edge ends the line.
            if (x + spaceWidth > rect.right && x > rect.left) {
                newLine();
                lineStart = true;
            } else {
                x += spaceWidth;
            }
        }
        if (breakAfter) {
            newLine();
            lineStart = true;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// LuTextBox

bool LuTextBox::Init(int width, int height, const LuFont& font) {
    if (width <= 0 || height <= 0) return false;
    LuOverlay::Init(static_cast<unsigned>(width), static_cast<unsigned>(height), false);
    font_ = font.Copy();
    font_->SetClipRect(ScreenRect());
    return font_->IsLoaded();
}

void LuTextBox::DrawToBack() {
    if (!font_) return;
    // The box may have moved or scrolled since the font was clipped to it.
    const CRect box = ScreenRect();
    font_->SetClipRect(box);
    if (wrap_) {
        font_->WrapText(text_.c_str(), box, &MIVOR::BackBuffer());
        return;
    }
    if (textHidden_) return;
    const int64_t step = int64_t{font_->GlyphHeight()} + lineSpacing_;
    int64_t y = box.top;
    size_t start = 0;
    while (start <= text_.size()) {
        const size_t end = text_.find('\n', start);
        const LuString line = text_.substr(start, end == LuString::npos ? LuString::npos : end - start);
        if (box.left >= 0 && y >= 0) font_->OutText(line.c_str(), static_cast<unsigned>(box.left), static_cast<unsigned>(y));
        if (end == LuString::npos) break;
        start = end + 1;
        y += step;
    }
}

void LuTextBox::SetText(const LuString& text) {
    text_ = text;
    ForceRedraw();
}

void LuTextBox::SetWrap(bool on) {
    wrap_ = on;
    ForceRedraw();
}

void LuTextBox::SetTextHidden(bool on) {
    textHidden_ = on;
    ForceRedraw();
}

void LuTextBox::SetLineSpacing(int pixels) {
    lineSpacing_ = pixels;
    ForceRedraw();
}
