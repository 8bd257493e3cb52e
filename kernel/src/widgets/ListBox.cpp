// LuDXListBox: items and selection, the visible range and scrolling, mouse input and drawing.
#include "kernel/ButtonList.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/Widgets.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr unsigned kCtrl = 17u << 16;
}

LuDXListBox::LuDXListBox(int group) : LuOverlay(group), scrollBox_(group), selection_(group) {}

LuDXListBox::~LuDXListBox() = default;

bool LuDXListBox::Init(unsigned width, unsigned height, const LuMonoFont& font) {
    if (width == 0 || height == 0) return false;
    if (!LuOverlay::Init(width, height, true)) return false;
    paintedBackground_ = true;
    PaintBackground();
    for (LuMonoFont& f : fonts_) f = font;
    UpdateVisibleRange();
    return font.IsLoaded();
}

bool LuDXListBox::Init(const char* backgroundFile, const LuMonoFont& font) {
    if (!LuOverlay::Init(backgroundFile, false, false)) return false;
    paintedBackground_ = false;
    for (LuMonoFont& f : fonts_) f = font;
    UpdateVisibleRange();
    return font.IsLoaded();
}

bool LuDXListBox::Init(const LuDXListBox& other) {
    if (!LuOverlay::Init(static_cast<const LuOverlay&>(other))) return false;
    for (int i = 0; i < 3; ++i) fonts_[i] = other.fonts_[i];
    background_ = other.background_;
    border_ = other.border_;
    paintedBackground_ = other.paintedBackground_;
    linesVisible_ = other.linesVisible_;
    lineHeight_ = other.lineHeight_;
    leftMargin_ = other.leftMargin_;
    topMargin_ = other.topMargin_;
    multiSelect_ = other.multiSelect_;
    if (other.scrollBox_.Surface().Defined()) scrollBox_.Init(other.scrollBox_);
    scrollX_ = other.scrollX_;
    scrollTop_ = other.scrollTop_;
    scrollBottom_ = other.scrollBottom_;
    if (other.selection_.Surface().Defined()) selection_.Init(other.selection_);
    selectionDx_ = other.selectionDx_;
    selectionDy_ = other.selectionDy_;
    items_.Clear();
    first_ = 0;
    UpdateVisibleRange();
    return true;
}

void LuDXListBox::PaintBackground() {
    if (paintedBackground_ && IsInitialized()) Surface().Fill(background_, border_);
    ForceRedraw();
}

void LuDXListBox::OnImageRestored(bool afterModeSwitch) {
    PaintBackground();
    LuOverlay::OnImageRestored(afterModeSwitch);
}

// ---------------------------------------------------------------------------------------------------
// Items and selection

bool LuDXListBox::AppendString(const LuString& text, bool selected, bool selectable) {
    if (selected && !selectable) return false;
    items_.Append(ITEM{text, selectable, selected});
    if (selected) changed_ = true;
    UpdateVisibleRange();
    ForceRedraw();
    return true;
}

void LuDXListBox::Clear() {
    items_.Clear();
    first_ = 0;
    dragging_ = false;
    UpdateVisibleRange();
    ForceRedraw();
}

void LuDXListBox::SetSel(unsigned index) {
    if (index >= GetCount() || !items_[static_cast<int>(index)].selectable) return;
    Select(index, false);
}

void LuDXListBox::Select(unsigned index, bool toggle) {
    ITEM& chosen = items_[static_cast<int>(index)];
    if (toggle) {
        chosen.selected = !chosen.selected;
    } else {
        for (ITEM& item : items_) item.selected = false;
        chosen.selected = true;
    }
    changed_ = true;
    ForceRedraw();
}

bool LuDXListBox::SelectItem(const LuString& text) {
    unsigned index = 0;
    if (!Contains(text, &index) || !items_[static_cast<int>(index)].selectable) return false;
    SetSel(index);
    return true;
}

bool LuDXListBox::Contains(const LuString& text, unsigned* index) const {
    for (int i = 0; i < items_.Count(); ++i) {
        if (items_[i].text == text) {
            if (index) *index = static_cast<unsigned>(i);
            return true;
        }
    }
    return false;
}

LuString LuDXListBox::GetItemText(unsigned index) const {
    if (index >= GetCount()) return kInvalidEntry;
    return items_[static_cast<int>(index)].text;
}

int LuDXListBox::GetFirstSelectedItem() const {
    for (int i = 0; i < items_.Count(); ++i) {
        if (items_[i].selected) return i;
    }
    return -1;
}

LuString LuDXListBox::GetFirstSelectedItemText() const {
    const int index = GetFirstSelectedItem();
    return index < 0 ? LuString(kInvalidEntry) : items_[index].text;
}

LIST<unsigned> LuDXListBox::GetSelectedItems() const {
    LIST<unsigned> selected;
    for (int i = 0; i < items_.Count(); ++i) {
        if (items_[i].selected) selected.Append(static_cast<unsigned>(i));
    }
    return selected;
}

// ---------------------------------------------------------------------------------------------------
// Looks and layout

void LuDXListBox::SetColor(uint32_t background, uint32_t border) {
    background_ = background;
    border_ = border;
    PaintBackground();
}

void LuDXListBox::SetTextColor(uint32_t normal, uint32_t selected, uint32_t nonSelectable) {
    fonts_[kNormal].SetColor(normal);
    fonts_[kSelected].SetColor(selected);
    fonts_[kNonSelectable].SetColor(nonSelectable);
    ForceRedraw();
}

void LuDXListBox::SetNumLinesVisible(unsigned lines) {
    linesVisible_ = lines;
    UpdateVisibleRange();
    ForceRedraw();
}

void LuDXListBox::SetLineHeight(unsigned pixels) {
    lineHeight_ = pixels;
    UpdateVisibleRange();
    ForceRedraw();
}

void LuDXListBox::SetMargins(int left, int top) {
    leftMargin_ = left;
    topMargin_ = top;
    UpdateVisibleRange();
    ForceRedraw();
}

unsigned LuDXListBox::LinesVisible() const {
    if (linesVisible_ > 0) return linesVisible_;
    const int usable = Height() - 2 * topMargin_;
    const int line = lineHeight_ > 0 ? static_cast<int>(lineHeight_) : fonts_[kNormal].GlyphHeight();
    return line > 0 && usable >= line ? static_cast<unsigned>(usable / line) : 1u;
}

unsigned LuDXListBox::LineHeight() const {
    if (lineHeight_ > 0) return lineHeight_;
    if (linesVisible_ == 0) return static_cast<unsigned>(std::max(1, fonts_[kNormal].GlyphHeight()));
    const int h = (Height() - 2 * topMargin_) / static_cast<int>(linesVisible_);
    return static_cast<unsigned>(std::max(1, h));
}

bool LuDXListBox::SetScrollBox(const char* file, int x, int top, int bottom) {
    if (!scrollBox_.Init(file, true, false)) return false;
    scrollBox_.EnableScrolling(false);
    scrollX_ = x;
    scrollTop_ = top;
    scrollBottom_ = std::max(top, bottom);
    ForceRedraw();
    return true;
}

bool LuDXListBox::SetSelectionGraphic(const char* file, int alpha, int dx, int dy) {
    if (!selection_.Init(file, false, false)) return false;
    selection_.EnableScrolling(false);
    if (alpha > 0) selection_.Surface().SetAlpha(alpha);
    selectionDx_ = dx;
    selectionDy_ = dy;
    ForceRedraw();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Scrolling

void LuDXListBox::UpdateVisibleRange() {
    const unsigned count = GetCount();
    const unsigned lines = LinesVisible();
    const unsigned maxFirst = count > lines ? count - lines : 0;
    first_ = std::min(first_, maxFirst);
    last_ = count == 0 ? 0 : std::min(first_ + lines, count) - 1;
}

void LuDXListBox::ScrollUp() {
    if (last_ + 1 < GetCount()) {
        ++first_;
        UpdateVisibleRange();
        ForceRedraw();
    }
}

void LuDXListBox::ScrollDown() {
    if (first_ > 0) {
        --first_;
        UpdateVisibleRange();
        ForceRedraw();
    }
}

bool LuDXListBox::ScrollBoxShown() const { return scrollBox_.Surface().Defined() && GetCount() > LinesVisible(); }

int LuDXListBox::ThumbPosition(unsigned line) const {
    const unsigned count = GetCount();
    const unsigned lines = LinesVisible();
    if (count <= lines) return scrollTop_;
    return scrollTop_ + static_cast<int>(int64_t{scrollBottom_ - scrollTop_} * line / (count - lines));
}

// ---------------------------------------------------------------------------------------------------
// Mouse

void LuDXListBox::HandleMouse(int x, int y, bool down, bool right) {
    (void)right;
    const bool pressed = down && !wasDown_;
    const bool released = !down && wasDown_;
    wasDown_ = down;
    if (!IsShown()) {
        dragging_ = false;
        return;
    }
    const CPoint p(x, y);
    if (pressed && ScrollBoxShown()) {
        const CRect thumb(CPoint(ScreenX() + scrollX_, ScreenY() + ThumbPosition(first_)),
                          CSize(scrollBox_.Width(), scrollBox_.Height()));
        if (thumb.PtInRect(p)) {
            dragging_ = true;
            grabOffset_ = y - thumb.top;
        }
    }
    if (dragging_ && down) {
        // The thumb follows the mouse within the scroll range; the first line is the one whose thumb
        // place is nearest.
        const int thumbTop = std::clamp(y - grabOffset_ - ScreenY(), scrollTop_, scrollBottom_);
        const unsigned count = GetCount();
        const unsigned lines = LinesVisible();
        const unsigned maxFirst = count > lines ? count - lines : 0;
        unsigned best = first_;
        int bestDistance = INT32_MAX;
        for (unsigned line = 0; line <= maxFirst; ++line) {
            const int distance = std::abs(ThumbPosition(line) - thumbTop);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = line;
            }
        }
        if (best != first_) {
            first_ = best;
            UpdateVisibleRange();
            ForceRedraw();
        }
        return;
    }
    if (released) {
        if (dragging_) {
            dragging_ = false;
            return;
        }
        if (!ScreenRect().PtInRect(p)) return;
        const int inside = y - ScreenY() - topMargin_;
        if (inside < 0) return;
        const unsigned row = static_cast<unsigned>(inside) / LineHeight();
        if (row >= LinesVisible()) return;
        const unsigned line = first_ + row;
        // A click on no selectable line keeps the selection as it is.
        if (line >= GetCount() || !items_[static_cast<int>(line)].selectable) return;
        Select(line, multiSelect_ && MIVOR::detail::IsKeyDown(kCtrl));
    }
}

// ---------------------------------------------------------------------------------------------------
// Scene

void LuDXListBox::Show() {
    LuOverlay::Show();
    for (LuMonoFont& f : fonts_) {
        if (f.Defined()) f.Show();
    }
    if (scrollBox_.Surface().Defined()) scrollBox_.Show();
    if (selection_.Surface().Defined()) selection_.Show();
}

void LuDXListBox::Hide() {
    LuOverlay::Hide();
    for (LuMonoFont& f : fonts_) {
        if (f.Defined()) f.Hide();
    }
    if (scrollBox_.Surface().Defined()) scrollBox_.Hide();
    if (selection_.Surface().Defined()) selection_.Hide();
}

void LuDXListBox::DrawToBack() {
    LuOverlay::DrawToBack();
    const CRect box = ScreenRect();
    const unsigned lineHeight = LineHeight();
    const unsigned lines = LinesVisible();
    LuSurface& back = MIVOR::BackBuffer();
    for (unsigned row = 0; row < lines && first_ + row < GetCount(); ++row) {
        const ITEM& item = items_[static_cast<int>(first_ + row)];
        const int x = box.left + leftMargin_;
        const int y = box.top + topMargin_ + static_cast<int>(row * lineHeight);
        if (item.selected && selection_.Surface().Defined()) {
            selection_.SetScreenPos(x + selectionDx_, y + selectionDy_);
            selection_.DrawToBack();
        }
        LuMonoFont& font = fonts_[item.selected ? kSelected : (item.selectable ? kNormal : kNonSelectable)];
        font.SetClipRect(box);
        if (x >= 0 && y >= 0) font.OutText(item.text.c_str(), static_cast<unsigned>(x), static_cast<unsigned>(y), &back);
    }
    if (ScrollBoxShown()) {
        scrollBox_.SetScreenPos(box.left + scrollX_, box.top + ThumbPosition(first_));
        scrollBox_.DrawToBack();
    }
}
