// Small drawing helpers shared by the picture generators.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace paint {

// A transparent ARGB canvas.
QImage Canvas(int w, int h);
// A painter with antialiasing on.
void Setup(QPainter& p);

// Colour-keyed result: pixels at least half opaque become opaque in their own colour, the rest become
// the key. The art must be drawn so that its outer edge survives that cut (a dark outline does).
QImage Keyed(const QImage& art, const QColor& key);
// The colours of the art without their alpha (the straight, not premultiplied, colour of each pixel;
// black where nothing is drawn): the colour half of a picture whose opacity goes into a mask.
QImage Opaque(const QImage& art);
// A picture of one colour.
QImage Solid(int w, int h, const QColor& colour);
// The art over a solid colour.
QImage Flatten(const QImage& art, const QColor& background);
// A box blur of radius r, three passes (close to a Gaussian), on all four channels.
QImage Blur(const QImage& image, int r);

QColor Mix(const QColor& a, const QColor& b, double t);
QColor Lighter(const QColor& c, double t);  // towards white
QColor Darker(const QColor& c, double t);   // towards black
QColor WithAlpha(const QColor& c, int alpha);

// Text centred in a box, optionally with a one-pixel drop shadow below right.
void CentredText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour);
void ShadowedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
                  const QColor& shadow, QPointF offset = {1, 1});
// Path of a string with its ink centred on a point (for glyphs that must sit exactly).
QPainterPath GlyphPath(const QString& text, const QFont& font, QPointF centre);

// Copies `frame` into `sheet` at grid cell (col, row) of cells sized like the frame.
void PutFrame(QImage& sheet, const QImage& frame, int col, int row);

}  // namespace paint
