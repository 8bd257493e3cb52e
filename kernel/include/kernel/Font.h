// Image fonts and the text box.
//
// A font is a surface holding every glyph side by side plus a table of 256 glyph rectangles, one per
// 8-bit character code; a code the font does not list draws as its first character. Two kinds:
//   LuBitmapFont  a coloured picture whose top row marks where each glyph begins (the colour changes
//                 from one glyph to the next); the glyphs are the rows below it.
//   LuMonoFont    one solid colour shaped by an 8-bit alpha-mask picture, so the colour can change at
//                 run time; glyphs are runs of columns that are not fully transparent, and a space is
//                 the run of empty columns after the glyph before it.
// LuTextBox is an overlay that prints its text with its own copy of a font every time it is drawn.
//
// Units: pixels; x, y are positions on the target surface (the back buffer when none is given).
// Loading: Init answers false for a picture that cannot be read; ErrorText() then says which file and
// why (the same text goes to the trace), and the font draws nothing.
#pragma once

#include "common/Geometry.h"
#include "common/LuString.h"
#include "kernel/Overlay.h"
#include "kernel/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

class LuFont : public LuSurface {
public:
    static constexpr unsigned kMaxTabStops = 20;

    ~LuFont() override = default;
    // Copies are independent: the image is cloned and every setting copied.
    LuFont(const LuFont& other);
    LuFont& operator=(const LuFont& other);
    // A copy of the same kind.
    virtual std::unique_ptr<LuFont> Copy() const = 0;

    // 0 for null; otherwise the sum of glyph width + spacing over the characters, plus the extrude.
    unsigned CalcWidth(const char* text) const;
    // Draws the text at (x, y) on `target` (the back buffer when null), extrude + 1 times, each pass
    // moved one pixel further right and down. A character is drawn only when it fits inside the
    // target, and is cut at the clip rectangle's right and bottom edges. A tab moves the pen to
    // x + the next unused tab stop (without one it draws as a character). Answers the characters that
    // fitted (tabs that moved the pen are not among them); empty for null text or a font that is
    // not loaded.
    LuString OutText(const char* text, unsigned x, unsigned y, LuSurface* target = nullptr);
    // Centred horizontally at the rectangle's top; nothing when the text is as wide as the rectangle
    // or wider.
    void CenterText(const char* text, const CRect& rect, LuSurface* target = nullptr);
    // Word by word (each drawn with one space in front of it) from the rectangle's top-left, a new line
    // when a word would pass the right edge (a word wider than a whole line stays on the line it
    // starts); lines that would reach the bottom edge are left out. "\n" ends a line. Further spaces
    // between two words keep their width; a run of them that reaches the right edge ends the line, and
    // a line after a break starts at the left edge.
    void WrapText(const char* text, const CRect& rect, LuSurface* target = nullptr);

    // Offsets from OutText's x; null clears them; 20 or more stops are refused (the old ones stay).
    void SetTabStops(const int* stops, unsigned count);
    unsigned TabStopCount() const { return tabCount_; }
    // Extra copies drawn diagonally below-right of the text.
    void FakeExtrude(unsigned copies) { extrude_ = static_cast<int32_t>(copies); }
    int Extrude() const { return extrude_; }
    // Glyph parts beyond its right and bottom edges are not drawn.
    void SetClipRect(const CRect& rect) { clip_ = rect; }
    const CRect& ClipRect() const { return clip_; }
    // Extra pixels after every glyph; only once the font is loaded.
    void SetSpacing(unsigned pixels);
    int Spacing() const { return spacing_; }

    bool IsLoaded() const { return loaded_; }
    int GlyphHeight() const { return glyphHeight_; }
    int ImageWidth() const { return imageWidth_; }
    const CRect& GlyphRect(unsigned char c) const { return glyphs_[c]; }
    // The characters the image holds, in image order.
    const LuString& Characters() const { return characters_; }
    // Why the last Init failed ("<file>: <reason>"); empty after a successful one.
    const LuString& ErrorText() const { return error_; }

protected:
    LuFont();
    // Every code shows the first glyph, then character i of Characters() shows glyphs[i] (characters
    // beyond the glyphs found keep the first one).
    void AssignGlyphs(const std::vector<CRect>& glyphs);
    // Records a loading failure (and traces it); answers false.
    bool Fail(const LuString& reason);
    void BeginInit(const char* characters);
    void SetImageSize(int width, int glyphHeight) {
        imageWidth_ = width;
        glyphHeight_ = glyphHeight;
    }

private:
    int32_t extrude_ = 0;
    CRect glyphs_[256];
    CRect clip_{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    int32_t tabStops_[kMaxTabStops] = {};
    uint32_t tabCount_ = 0;
    LuString characters_;
    bool loaded_ = false;
    int32_t imageWidth_ = 0;
    int32_t glyphHeight_ = 0;
    int32_t spacing_ = 0;
    LuString error_;
};

// A coloured picture with a marker row on top.
class LuBitmapFont : public LuFont {
public:
    LuBitmapFont() = default;
    std::unique_ptr<LuFont> Copy() const override;

    // `file` is resolved with the application's GraphicsFilename; `characters` lists the glyphs in
    // image order (at most 256 are used).
    bool Init(const char* file, const char* characters);
};

// One colour through an alpha mask.
class LuMonoFont : public LuFont {
public:
    LuMonoFont() = default;
    std::unique_ptr<LuFont> Copy() const override;

    // Nothing (false) before the kernel has an engine. `file` is an 8-bit BMP alpha mask resolved
    // with GraphicsFilename; `characters` lists the glyphs in image order, a space standing for the
    // empty columns after the glyph before it.
    bool Init(const char* file, const char* characters);
    // Recolours the glyphs (once loaded).
    void SetColor(uint32_t colour);
    uint32_t GetColor() const { return colour_; }

    // The pixels have no picture to be rebuilt from: fill them with the colour again.
    void OnRestore(bool afterModeSwitch) override;

private:
    uint32_t colour_ = 0xFFFFFF;
    LuString maskFile_;
};

// An overlay without an image of its own that prints its text every time it is drawn, clipped to its
// screen rectangle.
class LuTextBox : public LuOverlay {
public:
    explicit LuTextBox(int group = 0) : LuOverlay(group) {}

    // Sizes the box and keeps its own copy of `font` (of the same kind).
    bool Init(int width, int height, const LuFont& font);
    void DrawToBack() override;
    using LuOverlay::DrawToBack;

    // Each setter marks the box for redraw.
    void SetText(const LuString& text);
    const LuString& GetText() const { return text_; }
    // Wrapped at spaces into the box, or line by line at "\n".
    void SetWrap(bool on);
    // Line by line, nothing is printed while hidden.
    void SetTextHidden(bool on);
    // Extra pixels between lines (line by line only).
    void SetLineSpacing(int pixels);
    // The box's own font (null before Init), to recolour it or set tab stops.
    LuFont* Font() { return font_.get(); }

private:
    std::unique_ptr<LuFont> font_;
    LuString text_;
    bool wrap_ = false;
    bool textHidden_ = false;
    int lineSpacing_ = 0;
};
