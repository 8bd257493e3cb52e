// The kernel's own controls inside the game screen (besides LuButton, Button.h):
//   LuTransparentOverlay  an overlay that keeps the background it covers and draws an image with a
//                         transparent colour over it (base of the progress bar and the decorations)
//   LuProgressBar         a row of segments, the first ones filled by a percentage
//   LuDXListBox           a list of text lines with selection, scrolling and a draggable scroll box
//   LuEditControl         a one-line text entry with a blinking cursor
//   LuSlider              a carousel of pictures that slides one item left or right on a click
//
// Ownership: the game owns its widgets and registers them in the scene like any overlay; each widget
// owns the fonts, surfaces, overlays and sprites it makes. Positions are screen pixels unless a member
// says "relative to the widget".
#pragma once

#include "common/Geometry.h"
#include "common/Lists.h"
#include "common/LuString.h"
#include "kernel/Font.h"
#include "kernel/Overlay.h"
#include "kernel/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

class LuSprite;

// ---------------------------------------------------------------------------------------------------
class LuTransparentOverlay : public LuOverlay {
public:
    static constexpr uint32_t kDefaultTransparentColor = 0x00FF00;

    LuTransparentOverlay();

    // Makes the image and the background buffer, saves the back buffer under the overlay, keys the
    // image on the transparent colour and erases it.
    bool Init(int width, int height);
    // The colour that stays see-through (keys the image from now on).
    void SetTransparentColor(uint32_t colour);
    uint32_t GetTransparentColor() const { return transparent_; }
    // `colour`, moved away from the transparent colour when it is so close to it (less than 8 in each
    // of red, green and blue) that it could vanish: its green byte goes up by 8, or down by 8 from
    // 0xF9 on. Colours plotted into the image should pass through it.
    uint32_t GetColor(uint32_t colour) const;
    // Fills the image with the transparent colour.
    void EraseInternalSurface();
    // Saves what the back buffer holds under the overlay now.
    void CopyBackground();

    // Moves, then saves the background at the new place.
    void SetScreenPos(int x, int y) override;
    using LuOverlay::SetScreenPos;
    // The saved background, then the image.
    void DrawToBack() override;
    using LuOverlay::DrawToBack;

private:
    LuSurface background_;
    uint32_t transparent_ = kDefaultTransparentColor;
};

// ---------------------------------------------------------------------------------------------------
class LuProgressBar : public LuTransparentOverlay {
public:
    LuProgressBar() = default;

    bool Init(int width, int height);
    // The empty colour is also the transparent colour: empty segments let the background show.
    void SetParams(unsigned segments, uint32_t filled, uint32_t empty);
    // 0..100 (more counts as 100); marks the bar for redraw.
    void SetPercentage(unsigned percent);
    unsigned GetPercentage() const { return percent_; }
    // Paints the segments when they changed, then draws like any transparent overlay.
    void DrawToBack() override;
    using LuTransparentOverlay::DrawToBack;

protected:
    void OnImageRestored(bool afterModeSwitch) override;

private:
    void Paint();

    unsigned segments_ = 10;
    unsigned percent_ = 0;
    uint32_t filled_ = 0xFFFFFF;
    uint32_t empty_ = kDefaultTransparentColor;
    bool upToDate_ = false;
};

// ---------------------------------------------------------------------------------------------------
class LuDXListBox : public LuOverlay {
public:
    struct ITEM {
        LuString text;
        bool selectable = true;
        bool selected = false;
    };
    // GetItemText's answer for an index that is not an item.
    static constexpr const char* kInvalidEntry = "INVALID_LB_ENTRY";

    explicit LuDXListBox(int group = 0);
    ~LuDXListBox() override;

    // A background of width x height painted in the background and border colours.
    bool Init(unsigned width, unsigned height, const LuMonoFont& font);
    // A background picture (resolved with GraphicsFilename).
    bool Init(const char* backgroundFile, const LuMonoFont& font);
    // The other's background, fonts, colours, layout, scroll box and selection graphic (not its items).
    bool Init(const LuDXListBox& other);

    // A selected item that cannot be selected is refused (false).
    bool AppendString(const LuString& text, bool selected = false, bool selectable = true);
    void Clear();
    unsigned GetCount() const { return static_cast<unsigned>(items_.Count()); }
    // Exactly that item selected (ignored for an index out of range or an item that cannot be selected).
    void SetSel(unsigned index);
    // Selects the first item with that text; false when there is none (or it cannot be selected).
    bool SelectItem(const LuString& text);
    bool Contains(const LuString& text, unsigned* index = nullptr) const;
    LuString GetItemText(unsigned index) const;
    // -1 when nothing is selected.
    int GetFirstSelectedItem() const;
    // kInvalidEntry when nothing is selected.
    LuString GetFirstSelectedItemText() const;
    LIST<unsigned> GetSelectedItems() const;
    // Set when the selection changed (by the mouse, SetSel, SelectItem or a selected item appended).
    bool HasChanged() const { return changed_; }
    void ClearChanged() { changed_ = false; }

    // Colours of a painted background.
    void SetColor(uint32_t background, uint32_t border);
    void SetTextColor(uint32_t normal, uint32_t selected, uint32_t nonSelectable);
    // 0: as many lines as the font's height allows.
    void SetNumLinesVisible(unsigned lines);
    // Pixels between line tops; 0: (height - 2 x top margin) / lines visible.
    void SetLineHeight(unsigned pixels);
    // Text position inside the box.
    void SetMargins(int left, int top);
    // Several items may be selected (Ctrl + click toggles one).
    void SetMultiSelect(bool on) { multiSelect_ = on; }
    // The scroll box picture (keyed from its pixel 0,0) at x, running between top and bottom, all
    // relative to the list box; shown when there are more items than lines.
    bool SetScrollBox(const char* file, int x, int top, int bottom);
    // The picture drawn behind selected lines, `alpha` percent see-through, moved by dx, dy from the
    // line's text position.
    bool SetSelectionGraphic(const char* file, int alpha, int dx, int dy);
    // First line + 1 while lines remain below the last visible one.
    void ScrollUp();
    // First line - 1, down to 0.
    void ScrollDown();
    unsigned FirstVisibleLine() const { return first_; }
    unsigned LastVisibleLine() const { return last_; }
    unsigned LinesVisible() const;
    unsigned LineHeight() const;

    // Mouse input as the application reports it (left and right button held). Pressing on the scroll
    // box drags it; letting go over a line selects it.
    void HandleMouse(int x, int y, bool down, bool right);

    // The scroll box and the selection graphic are placed relative to the box, so they follow it.
    void Show() override;
    void Hide() override;
    void DrawToBack() override;
    using LuOverlay::DrawToBack;

protected:
    void OnImageRestored(bool afterModeSwitch) override;

private:
    enum Line { kNormal, kSelected, kNonSelectable };

    void PaintBackground();
    void UpdateVisibleRange();
    // The scroll box's top (relative to the box) for a first line.
    int ThumbPosition(unsigned line) const;
    bool ScrollBoxShown() const;
    void Select(unsigned index, bool toggle);

    LIST<ITEM> items_;
    LuMonoFont fonts_[3];
    uint32_t background_ = 0;
    uint32_t border_ = 0xFFFFFF;
    bool paintedBackground_ = false;
    unsigned first_ = 0;
    unsigned last_ = 0;
    unsigned linesVisible_ = 0;
    unsigned lineHeight_ = 0;
    int leftMargin_ = 2;
    int topMargin_ = 2;
    LuOverlay scrollBox_;
    int scrollX_ = 0;
    int scrollTop_ = 0;
    int scrollBottom_ = 0;
    LuOverlay selection_;
    int selectionDx_ = 0;
    int selectionDy_ = 0;
    bool multiSelect_ = false;
    bool changed_ = false;
    // Drag state.
    bool wasDown_ = false;
    bool dragging_ = false;
    int grabOffset_ = 0;
};

// ---------------------------------------------------------------------------------------------------
class LuEditControl : public LuOverlay {
public:
    explicit LuEditControl(int group = 0);

    // Sizes and places the control on the rectangle, copies the font and paints the background.
    bool Init(const CRect& rect, const LuFont& font);
    // Cut to the maximum length; cursor and view go to the start.
    void SetText(const LuString& text);
    const LuString& GetText() const { return text_; }
    void SetMaxLength(unsigned characters);
    unsigned GetMaxLength() const { return maxLength_; }
    void SetBackgroundColor(uint32_t colour);
    // A disabled control ignores keys and shows no cursor.
    void Enable(bool on);
    bool IsEnabled() const { return enabled_; }
    // The cursor: a filled rectangle of `size` in `colour`, shown and hidden every `blinkMs` (0: always
    // shown).
    bool SetCursor(const CSize& size, uint32_t colour, unsigned long blinkMs);

    // Key coding of the input layer: Left, Right, Home, End, Delete, Insert (virtual keys << 16),
    // Backspace (8), and characters the font holds; anything else, and a character that does not fit
    // (maximum length), beeps.
    void ProcessKey(int key);
    unsigned CursorIndex() const { return cursor_; }
    unsigned FirstVisibleIndex() const { return first_; }
    // One past the last character that fitted at the last paint.
    unsigned LastVisibleIndex() const { return last_; }
    bool IsOverwriting() const { return overwrite_; }

    // True also when the cursor is due to blink.
    bool NeedsRedraw() override;
    void DrawToBack() override;
    using LuOverlay::DrawToBack;

protected:
    void OnImageRestored(bool afterModeSwitch) override;

private:
    static constexpr int kTextMargin = 2;

    // Background, the text from the first visible character, and the cursor when shown.
    void Paint();
    // Moves the view so that the cursor is inside it.
    void ScrollToCursor();
    bool BlinkDue();
    int CursorWidth();

    LuString text_;
    unsigned maxLength_ = 255;
    unsigned cursor_ = 0;
    unsigned first_ = 0;
    unsigned last_ = 0;
    bool enabled_ = true;
    bool overwrite_ = false;
    std::unique_ptr<LuFont> font_;
    uint32_t background_ = 0;
    LuOverlay cursorImage_;
    unsigned long blinkMs_ = 500;
    uint32_t blinkTimer_ = 0;
    bool cursorShown_ = false;
};

// ---------------------------------------------------------------------------------------------------
class LuSlider : public LuOverlay {
public:
    // Three rectangles relative to the slider: the previous-item hot spot, the next-item hot spot and
    // the frame the current item shows in.
    struct LAYOUT {
        RECT previous;
        RECT next;
        RECT frame;
    };

    explicit LuSlider(int group = 0);
    ~LuSlider() override;

    // `background` becomes the slider's image; `items` holds `count` item pictures in one column, one
    // sprite each, side by side from the frame's left and clipped to the frame. A slide takes moveMs.
    // The item sprites are in the scene from here on (sprites register themselves), drawn in front of
    // the slider's picture; Hide or Enable(false) takes them off the screen.
    bool Init(const char* background, const char* items, int count, const LAYOUT& layout, unsigned long moveMs);
    // The other's items (shared image), layout and move time over another background, showing item
    // `index`.
    bool Init(const LuSlider& other, const char* background, int index);

    // A click in a hot spot slides the items (only while enabled and shown, and not while they move).
    void OnLeftClick(const CPoint& p);
    // Ignored outside 0..count - 1; the items are placed at once.
    void SetIndex(int index);
    int GetIndex() const { return index_; }
    int GetCount() const { return count_; }
    // True once after the index moved away from its value at the previous call.
    bool Changed();
    // Shows or hides the items.
    void Enable(bool on);
    bool IsEnabled() const { return enabled_; }
    bool IsMoving() const;

    void Show() override;
    void Hide() override;
    void SetScreenPos(int x, int y) override;
    using LuOverlay::SetScreenPos;
    void SetZPos(int z) override;

private:
    bool MakeItems(const char* items, const LuSprite* share, int count);
    // Every item at its place for the current index (item index at the frame's left).
    void PlaceItems();
    CRect ScreenFrame() const;
    CRect Relative(const RECT& r) const;

    LAYOUT layout_{};
    unsigned long moveMs_ = 0;
    int count_ = 0;
    std::vector<std::unique_ptr<LuSprite>> items_;
    int index_ = 0;
    int lastIndex_ = 0;
    bool enabled_ = true;
};
