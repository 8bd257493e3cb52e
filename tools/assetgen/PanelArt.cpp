// Panels, wells, strips and opaque buttons.
#include "PanelArt.h"

#include <algorithm>

#include "Noise.h"
#include "Paint.h"
#include "Places.h"

namespace panel {

QImage Lacquer(const Style& st, int w, int h, uint64_t seed) {
    Noise n(seed);
    QImage img(w, h, QImage::Format_RGB32);
    const QColor a = st.Colour("panel_dark"), b = st.Colour("panel");
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // A coarse fractal gives broad mottling, and a fine term whose y scale is ten times
            // its x scale adds streaks running across. The clamp keeps t in [0, 1], where 0 is
            // panel_dark and 1 is panel.
            double t = 0.5 + 0.3 * n.Fractal(x * 0.004, y * 0.004, 4) + 0.1 * n.At(x * 0.05, y * 0.5);
            line[x] = paint::Mix(a, b, std::clamp(t, 0.0, 1.0)).rgb();
        }
    }
    return img;
}

void Plate(QPainter& p, const Style& st, const QRectF& r, double radius) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, st.Colour("panel_light"));
    g.setColorAt(0.45, st.Colour("panel"));
    g.setColorAt(1, st.Colour("panel_dark"));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(g);
    // The one-pixel inset keeps the 2-pixel outline inside r. The inner rims shrink their radius
    // by 4 and 7 so their curves follow the outer corner.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(st.Colour("gold"), 2));
    p.drawRoundedRect(r.adjusted(5, 5, -5, -5), radius - 4, radius - 4);
    p.setPen(QPen(st.Colour("gold_dark"), 1));
    p.drawRoundedRect(r.adjusted(9, 9, -9, -9), radius - 7, radius - 7);
}

void Well(QPainter& p, const Style& st, const QRectF& r, double radius) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(paint::Darker(st.Colour("panel_dark"), 0.45));
    p.drawRoundedRect(r, radius, radius);
    // The gradient runs over the top 10 pixels, from black at alpha 150 to fully transparent.
    // Below that it pads with its transparent end, so the second fill darkens only the top.
    QLinearGradient shade(r.topLeft(), r.topLeft() + QPointF(0, 10));
    shade.setColorAt(0, QColor(0, 0, 0, 150));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(st.Colour("gold_dark"), 1));
    // The half-pixel growth puts the 1-pixel edge just outside the well's fill.
    p.drawRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
    p.restore();
}

void PaperStrip(QPainter& p, const Style& st, const QRectF& r) {
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, paint::Mix(st.Colour("paper_dark"), st.Colour("paper"), 0.5));
    g.setColorAt(0.25, st.Colour("paper"));
    g.setColorAt(1, paint::Lighter(st.Colour("paper"), 0.3));
    p.setPen(QPen(st.Colour("gold_dark"), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.drawLine(r.topLeft() + QPointF(3, 2), r.topRight() + QPointF(-3, 2));
    p.restore();
}

void Title(QPainter& p, const Style& st, const QRectF& box, const QString& text, int px) {
    QFont f = st.Serif(px, true);
    // 106% spacing opens the letters a little, and the shadow is offset 2 pixels rather than the
    // default 1.
    f.setLetterSpacing(QFont::PercentageSpacing, 106);
    paint::ShadowedText(p, box, text, f, st.Colour("gold_light"), Qt::black, {2, 2});
}

void Caption(QPainter& p, const Style& st, const QRectF& box, const QString& text, int px, const QColor& colour) {
    QFont f = st.Sans(px, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    paint::ShadowedText(p, box, text, f, colour, Qt::black);
}

QImage PlateCanvas(const Style& st, int w, int h, double radius) {
    // The transparent canvas leaves the corners outside the rounded plate empty, so Keyed turns
    // them into key colour.
    QImage img = paint::Canvas(w, h);
    QPainter p(&img);
    paint::Setup(p);
    Plate(p, st, QRectF(0, 0, w, h), radius);
    return img;
}

QImage ScreenPanel(const Style& st, const QString& title, const QString& subtitle, uint64_t seed, int titleY) {
    const QSize size = places::kIntroSize;
    QImage img = panel::Lacquer(st, size.width(), size.height(), seed);
    QPainter p(&img);
    paint::Setup(p);
    // A warm light from above.
    QRadialGradient light(QPointF(size.width() / 2.0, 40), size.width() * 0.8);
    light.setColorAt(0, QColor(255, 230, 170, 38));
    light.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillRect(img.rect(), light);
    // Frame: a black edge, a gilt band, an inner line.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    // The 2-pixel pen sits on whole coordinates and the 1- and 3-pixel pens on half ones, so every
    // stroke covers whole pixels instead of blurring across two.
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    p.setPen(QPen(st.Colour("gold"), 3));
    p.drawRect(QRectF(5.5, 5.5, size.width() - 11, size.height() - 11));
    p.setPen(QPen(st.Colour("gold_dark"), 1));
    p.drawRect(QRectF(11.5, 11.5, size.width() - 23, size.height() - 23));
    // Corner knots.
    for (QPointF c : {QPointF(11.5, 11.5), QPointF(size.width() - 11.5, 11.5), QPointF(11.5, size.height() - 11.5),
                      QPointF(size.width() - 11.5, size.height() - 11.5)}) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(st.Colour("gold"));
        p.drawRect(QRectF(c.x() - 4, c.y() - 4, 8, 8));
        p.setBrush(st.Colour("lacquer"));
        p.drawRect(QRectF(c.x() - 2, c.y() - 2, 4, 4));
    }
    panel::Title(p, st, QRectF(0, titleY, size.width(), 50), title, 40);
    // The caption box starts 48 below titleY, just under the title's 50-pixel box.
    panel::Caption(p, st, QRectF(0, titleY + 48, size.width(), 20), subtitle, 12, st.Colour("text"));
    // The message strip, where the game prints what the pointer is over in black.
    panel::PaperStrip(p, st, QRectF(places::kMessageLine.translated(-places::kIntroAt)).adjusted(-4, -3, 4, 2));
    return img;
}


namespace {

QImage Over(const QImage& background, QPoint at, const QImage& art, int h) {
    QImage out(art.width(), art.height(), QImage::Format_RGB32);
    QPainter p(&out);
    // The art is a column of frames, each h high. The strip of background under the button, h
    // tall, is drawn behind each frame; for 126-pixel art with h = 42 that is at y = 0, 42 and 84.
    const QImage under = background.copy(at.x(), at.y(), art.width(), h);
    for (int y = 0; y < art.height(); y += h) p.drawImage(0, y, under);
    // Drawn with SourceOver, so the button's transparent and antialiased parts show the
    // background, and the result needs no alpha.
    p.drawImage(0, 0, art);
    return out;
}

}  // namespace

QImage ButtonOver(const Style& st, const QImage& background, QPoint at, int w, int h, const QList<buttonart::Look>& looks,
                  const QString& label, int px) {
    // Both overloads share Over; they differ only in giving the button a text label or a sign.
    return Over(background, at, buttonart::Art(st, w, h, buttonart::Frames(looks), label, px), h);
}

QImage ButtonOver(const Style& st, const QImage& background, QPoint at, int w, int h, const QList<buttonart::Look>& looks,
                  const buttonart::Sign& sign) {
    return Over(background, at, buttonart::Art(st, w, h, buttonart::Frames(looks), sign), h);
}

QImage PaperFadingLeft(const Style& st, int w, int h, uint64_t seed) {
    Noise n(seed);
    QImage img(w, h, QImage::Format_RGB32);
    const QColor paper = st.Colour("paper"), dark = st.Colour("paper_dark");
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double t = 0.65 + 0.2 * n.Fractal(x * 0.006, y * 0.006, 4) + 0.04 * n.At(x * 0.5, y * 0.06);
            QColor c = paint::Mix(dark, paper, std::clamp(t, 0.0, 1.0));
            // The fraction x / 24 is capped at 1: column 0 is white, column 12 is halfway, and
            // from column 24 on the mottled paper shows unchanged.
            line[x] = paint::Mix(Qt::white, c, std::min(1.0, x / 24.0)).rgb();
        }
    }
    return img;
}

}  // namespace panel
