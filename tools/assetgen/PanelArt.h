// Panels in the house style, shared by every screen and dialog: the lacquered surface, the plate
// with its gilt rims, dark wells, the light paper strip the game's black message text is printed on,
// titles, and opaque buttons cut to the background they stand on.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <cstdint>

#include "ButtonArt.h"
#include "Style.h"

namespace panel {

// A mottled lacquer surface from panel_dark to panel, w x h, opaque.
QImage Lacquer(const Style& st, int w, int h, uint64_t seed);

// A plate: panel gradient, black outline, a 2-pixel gold rim five pixels in and a gold_dark line four
// further in (the end-of-game pictures, dialogs).
void Plate(QPainter& p, const Style& st, const QRectF& r, double radius);
// A sunken well: darker than the panel, a shadow along its top and a thin gold_dark edge.
void Well(QPainter& p, const Style& st, const QRectF& r, double radius = 4);
// The strip messages are printed on in the status font's black: light paper with a soft inner
// shadow and a gold edge.
void PaperStrip(QPainter& p, const Style& st, const QRectF& r);
// A serif title in gold_light with a 2-pixel shadow, centred in the box.
void Title(QPainter& p, const Style& st, const QRectF& box, const QString& text, int px);
// A line of small capitals in `colour` with a 1-pixel shadow, centred in the box.
void Caption(QPainter& p, const Style& st, const QRectF& box, const QString& text, int px, const QColor& colour);

// The intro's and the options screen's panel ("intro.jpg", "options.jpg", at (158, 149)): lacquer
// with a gilt frame, a title (its box from titleY) and a subtitle, and the paper strip of the message
// line.
QImage ScreenPanel(const Style& st, const QString& title, const QString& subtitle, uint64_t seed, int titleY);

// Paper, mottled from paper_dark to paper, fading into white over its first 24 columns: the screens
// whose buttons stand on a white strip at their left (layout selection, puzzle selection).
QImage PaperFadingLeft(const Style& st, int w, int h, uint64_t seed);

// A keyed plate picture of w x h with rounded corners, ready to draw more on; `Keyed` finishes it.
QImage PlateCanvas(const Style& st, int w, int h, double radius);

// A button drawn over the part of `background` it will stand on, so that it needs no transparency
// (JPEG and PNG buttons): one column of frames with the given looks.
QImage ButtonOver(const Style& st, const QImage& background, QPoint at, int w, int h, const QList<buttonart::Look>& looks,
                  const QString& label, int px = 13);
QImage ButtonOver(const Style& st, const QImage& background, QPoint at, int w, int h, const QList<buttonart::Look>& looks,
                  const buttonart::Sign& sign);

}  // namespace panel
