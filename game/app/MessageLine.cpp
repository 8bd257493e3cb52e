// The message line.
#include "app/MessageLine.h"

MessageLine::MessageLine() : LuOverlay(0) {}

void MessageLine::Init(const LuFont& font) {
    font_ = font.Copy();
    LuOverlay::Init(1, 1, true);
    SetZPos(1);
    SetRect(rect_);
    RegisterThis();
}

void MessageLine::SetRect(const CRect& rect) {
    rect_ = rect;
    SetScreenPos(rect.left, rect.top);
    Changed();
}

void MessageLine::SetMessage(const LuString& text) {
    if (shown_ && text == text_) return;
    text_ = text;
    shown_ = true;
    Changed();
}

void MessageLine::ClearMessage() {
    if (!shown_) return;
    shown_ = false;
    Changed();
}

void MessageLine::Changed() {
    if (backdrop_) backdrop_->ForceRedraw();
    ForceRedraw();
}

void MessageLine::DrawToBack() {
    if (!shown_ || !font_ || text_.empty()) return;
    CRect shifted = rect_;
    shifted.OffsetRect(2, 0);
    font_->WrapText(text_.c_str(), shifted);
}
