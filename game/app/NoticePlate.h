// A plate over the game screen that the message line is printed on while the game has something to
// tell the player by itself (the column flipper's waiting flip, the advice after a loss): ivory like
// the tile faces, framed in the column's dark teal, with the text wrapped into a rectangle on it.
//
// Lifetime: interface state of the current game screen; the plate is registered in the scene only
// while its notice is shown, and filled on every showing (a hidden surface keeps no pixels).
#pragma once

#include "app/MessageLine.h"
#include "common/Geometry.h"
#include "common/LuString.h"
#include "kernel/Overlay.h"

class NoticePlate {
public:
    // `plate`: where the plate lies; `text`: the message line's rectangle on it.
    NoticePlate(const CRect& plate, const CRect& text);
    NoticePlate(const NoticePlate&) = delete;
    NoticePlate& operator=(const NoticePlate&) = delete;

    // Shows the plate with the text on the message line; also when shown already (a redraw of the
    // board may have painted over both), so the caller may call it again after any redraw.
    void Show(MessageLine& messages, const LuString& text);
    // Takes plate and text away. Answers whether they were shown: the plate was drawn into both
    // pages, so the caller must then redraw the screen.
    bool Hide(MessageLine& messages);
    bool Shown() const { return plate_.IsRegistered(); }
    // Fills the plate again (after the display was restored, before the screen is drawn).
    void Refill();
    LuOverlay& Overlay() { return plate_; }

private:
    CRect plateRect_;
    CRect textRect_;
    bool made_ = false;
    LuOverlay plate_;
};
