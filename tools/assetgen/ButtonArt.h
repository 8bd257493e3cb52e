// The one button style of Sorvaly: a lacquered plate with a gilt rim and a bold label or a drawn
// sign. A button picture is one column of frames, in the order the kernel's buttons use:
// up, pressed, hover, then disabled when the button has that look; a toggle button has off, on,
// off + hover, on + hover.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>

#include "Style.h"

namespace buttonart {

enum class Look { Up, Pressed, Hover, Disabled };

// Draws the plate of one look into `r` (outside `r` stays untouched).
void Plate(QPainter& p, const Style& st, const QRectF& r, Look look, bool lit = false);
QColor LabelColour(const Style& st, Look look);

using Sign = std::function<void(QPainter&, const QRectF& inner, const QColor& ink)>;

// A keyed button picture of w x h frames with the given looks, labelled with text or a sign.
QImage Button(const Style& st, int w, int h, const QList<Look>& looks, const QString& label, int px = 13);
QImage Button(const Style& st, int w, int h, const QList<Look>& looks, const Sign& sign);
// Toggle button: off, on, off + hover, on + hover.
QImage Toggle(const Style& st, int w, int h, const QString& label, int px = 13);

// The looks of the two kinds of main-screen buttons: flags 1 (hover) and flags 3 (hover, disabled);
// flags 2 (disabled, no hover): up, pressed, disabled.
QList<Look> Hover();
QList<Look> HoverDisabled();
QList<Look> Disabled();

// One frame of a button picture: a look, and whether the plate is lit (a toggle that is on, a
// button held down).
struct Frame {
    Look look = Look::Up;
    bool lit = false;
};
QList<Frame> Frames(const QList<Look>& looks);

// The button's frames before keying, with their antialiased edges (to draw over a known background).
QImage Art(const Style& st, int w, int h, const QList<Frame>& frames, const QString& label, int px = 13);
QImage Art(const Style& st, int w, int h, const QList<Frame>& frames, const Sign& sign);

}  // namespace buttonart
