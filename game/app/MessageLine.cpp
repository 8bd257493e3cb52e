// The message line.
#include "app/MessageLine.h"

#include <algorithm>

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

void MessageLine::Changed() { ForceRedraw(); }

void MessageLine::DrawToBack() {
    // The old text goes with the part of the picture under the line (redrawing the whole picture would
    // cover whatever lies in front of it).
    if (backdrop_ && backdrop_->IsRegistered()) {
        const int x = backdrop_->ScreenX();
        const int y = backdrop_->ScreenY();
        backdrop_->DrawToBack(static_cast<unsigned>(std::max(rect_.left - x, 0)),
                              static_cast<unsigned>(std::max(rect_.top - y, 0)),
                              static_cast<unsigned>(std::max(rect_.right - x, 0)),
                              static_cast<unsigned>(std::max(rect_.bottom - y, 0)));
    }
    if (!shown_ || !font_ || text_.empty()) return;
    CRect shifted = rect_;
    shifted.OffsetRect(2, 0);
    font_->WrapText(text_.c_str(), shifted);
}
