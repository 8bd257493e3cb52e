// The message line: one current text that describes what the pointer is over, wrapped into a
// rectangle of the screen with the black status font. The screens that use it set the rectangle and
// the picture it lies on; changing the text redraws the line with that part of the picture under it.
//
// Lifetime: transient interface state of the current screen.
#pragma once

#include "common/Geometry.h"
#include "common/LuString.h"
#include "kernel/Font.h"
#include "kernel/Overlay.h"

class MessageLine : public LuOverlay {
public:
    MessageLine();

    // The font is copied; call once the fonts are loaded. Registers the line in the scene.
    void Init(const LuFont& font);
    // The screen rectangle the text is wrapped into (shifted 2 pixels right when drawn).
    void SetRect(const CRect& rect);
    const CRect& Rect() const { return rect_; }
    // The picture under the line, redrawn with it (null: none).
    void SetBackdrop(LuOverlay* backdrop) { backdrop_ = backdrop; }

    void SetMessage(const LuString& text);
    void ClearMessage();
    const LuString& Text() const { return text_; }
    bool Shown() const { return shown_; }

    void DrawToBack() override;
    using LuOverlay::DrawToBack;

private:
    void Changed();

    std::unique_ptr<LuFont> font_;
    CRect rect_{219, 527, 592, 570};
    LuOverlay* backdrop_ = nullptr;
    LuString text_;
    bool shown_ = false;
};
