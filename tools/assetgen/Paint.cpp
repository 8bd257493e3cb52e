// Drawing helpers.
#include "Paint.h"

#include <algorithm>
#include <vector>

namespace paint {

// QImage leaves new pixel data uninitialised, so the fill is what makes the canvas start fully
// transparent. The premultiplied format is the one QPainter draws into fastest.
QImage Canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void Setup(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QImage Keyed(const QImage& art, const QColor& key) {
    // The conversion to non-premultiplied ARGB32 puts each pixel's straight colour in its RGB
    // bits, so the cut below keeps true colours rather than alpha-darkened ones.
    QImage a = art.convertToFormat(QImage::Format_ARGB32);
    QImage out(a.size(), QImage::Format_RGB32);
    const QRgb k = key.rgb();
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The cut is at alpha 128. A pixel (200, 0, 0, alpha 128) becomes opaque (200, 0, 0),
            // while alpha 127 becomes the key. The OR sets the alpha byte to 255.
            o[x] = qAlpha(in[x]) >= 128 ? (in[x] | 0xff000000u) : k;
        }
    }
    return out;
}

QImage Opaque(const QImage& art) {
    QImage a = art.convertToFormat(QImage::Format_ARGB32);
    QImage out(a.size(), QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Any nonzero alpha keeps its straight colour, even alpha 1, so faint antialiased edges
        // show at full strength here. Their opacity is expected to come from the mask instead.
        for (int x = 0; x < a.width(); ++x) o[x] = qAlpha(in[x]) ? (in[x] | 0xff000000u) : 0xff000000u;
    }
    return out;
}

QImage Solid(int w, int h, const QColor& colour) {
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(colour);
    return out;
}

QImage Flatten(const QImage& art, const QColor& background) {
    // QImage starts uninitialised, so the fill must come first. The default SourceOver mode then
    // blends the art's translucent pixels onto the background.
    QImage out(art.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, art);
    return out;
}

namespace {
// One horizontal box-blur pass over premultiplied ARGB, edges clamped.
void BoxPass(const QImage& src, QImage& dst, int r) {
    const int w = src.width();
    const int h = src.height();
    std::vector<int> acc(4);
    for (int y = 0; y < h; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        // These are running sums over the window [x - r, x + r]. Clamping counts the edge pixel
        // several times: with r = 1 at x = 0, the window reads indices 0, 0 and 1.
        int sa = 0, sr = 0, sg = 0, sb = 0;
        auto px = [&](int x) { return in[std::clamp(x, 0, w - 1)]; };
        for (int x = -r; x <= r; ++x) {
            QRgb c = px(x);
            sa += qAlpha(c), sr += qRed(c), sg += qGreen(c), sb += qBlue(c);
        }
        const int n = 2 * r + 1;
        for (int x = 0; x < w; ++x) {
            // Integer division truncates. Because the input is premultiplied, averaging
            // transparent pixels adds no colour, so edges do not pick up dark fringes.
            out[x] = qRgba(sr / n, sg / n, sb / n, sa / n);
            // This slides the window one step right: it enters pixel x + r + 1 and drops x - r, so
            // each output costs constant work whatever r is.
            QRgb add = px(x + r + 1);
            QRgb sub = px(x - r);
            sa += qAlpha(add) - qAlpha(sub);
            sr += qRed(add) - qRed(sub);
            sg += qGreen(add) - qGreen(sub);
            sb += qBlue(add) - qBlue(sub);
        }
    }
}
}  // namespace

QImage Blur(const QImage& image, int r) {
    // Returns the input as it was, without converting it to premultiplied.
    if (r <= 0) return image;
    QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b(a.size(), a.format());
    // Each pass blurs rows, then rotates 90 degrees so the same row code blurs columns, then
    // rotates back. Because rotation swaps width and height, the column buffer is sized from the
    // rotated image.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(a, b, r);
        QTransform t;
        t.rotate(90);
        QImage bt = b.transformed(t);
        QImage at(bt.size(), bt.format());
        BoxPass(bt, at, r);
        a = at.transformed(t.inverted());
    }
    return a;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    // This is a linear blend on every channel including alpha. t = 0 gives a and t = 1 gives b;
    // Mix(black, white, 0.25) is a grey of about 64.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
// The target keeps c's alpha, so only the colour moves and opacity stays.
QColor Lighter(const QColor& c, double t) { return Mix(c, QColor(255, 255, 255, c.alpha()), t); }
QColor Darker(const QColor& c, double t) { return Mix(c, QColor(0, 0, 0, c.alpha()), t); }
QColor WithAlpha(const QColor& c, int alpha) {
    QColor o = c;
    o.setAlpha(alpha);
    return o;
}

void CentredText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour) {
    // save/restore keeps the font and pen changes from leaking into the caller's painter.
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

void ShadowedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
                  const QColor& shadow, QPointF offset) {
    // The shadow is drawn first so the text covers it where they overlap.
    CentredText(p, box.translated(offset), text, font, shadow);
    CentredText(p, box, text, font, colour);
}

QPainterPath GlyphPath(const QString& text, const QFont& font, QPointF centre) {
    QPainterPath path;
    // addText puts the baseline at the origin. Centring on the ink's bounding box rather than on
    // font metrics puts the visible glyph shape on the point.
    path.addText(0, 0, font, text);
    QRectF ink = path.boundingRect();
    return path.translated(centre - ink.center());
}

void PutFrame(QImage& sheet, const QImage& frame, int col, int row) {
    QPainter p(&sheet);
    // Source mode replaces the cell outright, alpha included, so transparent parts of the frame
    // clear the sheet instead of blending. A 40x30 frame at col 2, row 1 lands at (80, 30).
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(col * frame.width(), row * frame.height(), frame);
}

}  // namespace paint
