// The main screen's left column: its picture, the twelve buttons, the three status plates, the
// shuffle highlight and the tool indicators; also the two buttons of the selection screen.
#include <QPainter>
#include <QtMath>

#include <cmath>

#include "ButtonArt.h"
#include "Generators.h"
#include "Noise.h"
#include "Paint.h"

namespace {

using buttonart::Look;

// Main buttons stand at x = 9 in the column and at x = 4 in the tool game, whose counters are printed
// from x = 104; rows are 46 pixels apart.
constexpr int kButtonW = 96;
constexpr int kButtonH = 42;
// The four small buttons sit side by side from x = 2 with one pixel between them, inside the
// 130-pixel column: 4 x 31 + 3 = 127.
constexpr int kSmallW = 31;
constexpr int kSmallH = 36;

QImage Column(const Style& st) {
    const int w = 130, h = 600;
    Noise n(77);
    QImage img(w, h, QImage::Format_RGB32);
    const QColor a = st.Colour("panel_dark"), b = st.Colour("panel");
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double t = 0.55 + 0.25 * n.Fractal(x * 0.02, y * 0.004, 4) + 0.15 * std::sin(x * 0.05);
            line[x] = paint::Mix(a, b, std::clamp(t, 0.0, 1.0)).rgb();
        }
    }
    QPainter p(&img);
    paint::Setup(p);
    // Gilt rail along the board's edge.
    p.fillRect(QRectF(124, 0, 6, h), st.Colour("panel_dark"));
    p.fillRect(QRectF(125, 0, 3, h), st.Colour("gold_dark"));
    p.fillRect(QRectF(126, 0, 1, h), st.Colour("gold"));
    p.fillRect(QRectF(129, 0, 1, h), Qt::black);
    // A faint medallion in the empty stretch of the column.
    QPointF c(62, 200);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(paint::WithAlpha(st.Colour("gold"), 50), 2));
    p.drawEllipse(c, 44, 44);
    p.setPen(QPen(paint::WithAlpha(st.Colour("gold"), 35), 1));
    p.drawEllipse(c, 37, 37);
    for (int k = 0; k < 8; ++k) {
        p.save();
        p.translate(c);
        p.rotate(k * 45);
        p.drawEllipse(QRectF(-8, -33, 16, 26));
        p.restore();
    }
    p.drawRect(QRectF(c.x() - 9, c.y() - 9, 18, 18));
    // The tray of the small buttons and the name at the bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(QRectF(0, 525, 123, 44), 4, 4);
    p.setPen(QPen(paint::WithAlpha(st.Colour("gold"), 120), 1));
    p.drawLine(QPointF(6, 524.5), QPointF(118, 524.5));
    p.drawLine(QPointF(6, 569.5), QPointF(118, 569.5));
    QFont f = st.Serif(15, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    paint::ShadowedText(p, QRectF(0, 574, 124, 24), "SORVALY", f, st.Colour("gold"), Qt::black);
    return img;
}

// A status plate: the counter's text is drawn on it, so it is opaque and erases the last figure.
QImage StatusPlate(const Style& st, int w) {
    const int h = 22;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    paint::Setup(p);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, st.Colour("panel"));
    g.setColorAt(1, st.Colour("panel_dark"));
    p.fillRect(QRect(0, 0, w, h), g);
    p.fillRect(QRect(0, 0, w, 1), st.Colour("gold_dark"));
    p.fillRect(QRect(0, 1, w, 1), paint::WithAlpha(st.Colour("gold"), 90));
    p.fillRect(QRect(0, 0, 1, h), st.Colour("gold_dark"));
    p.fillRect(QRect(w - 1, 0, 1, h), st.Colour("gold_dark"));
    return img;
}

QImage ShuffleHighlight(const Style& st) {
    // Centred on the shuffle button and then moved by (-4, -2), so the button sits 14 pixels in from
    // the left and 10 from the top of each frame.
    const int w = kButtonW + 20, h = kButtonH + 16;
    const QRectF button(14, 10, kButtonW, kButtonH);
    QImage sheet = paint::Canvas(3 * w, h);
    for (int f = 0; f < 3; ++f) {
        QImage fr = paint::Canvas(w, h);
        QPainter p(&fr);
        paint::Setup(p);
        QColor outer = paint::Mix(st.Colour("lacquer"), st.Colour("gold_light"), f / 2.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(outer, 5));
        p.drawRoundedRect(button.adjusted(-3.5, -3.5, 3.5, 3.5), 10, 10);
        p.setPen(QPen(paint::Lighter(outer, 0.5), 1.5));
        p.drawRoundedRect(button.adjusted(-3.5, -3.5, 3.5, 3.5), 10, 10);
        p.end();
        paint::PutFrame(sheet, fr, f, 0);
    }
    return paint::Keyed(sheet, st.Key());
}

QImage Indicator(const Style& st) {
    const int w = 22, h = 20;
    QImage sheet = paint::Canvas(2 * w, h);
    for (int f = 0; f < 2; ++f) {
        QImage fr = paint::Canvas(w, h);
        QPainter p(&fr);
        paint::Setup(p);
        QPointF c(w / 2.0, h / 2.0);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(st.Colour("gold_dark"));
        p.drawEllipse(c, 9, 8.5);
        p.setBrush(st.Colour("gold"));
        p.drawEllipse(c, 7.5, 7);
        if (f == 0) {
            QRadialGradient g(c - QPointF(2, 2), 7);
            g.setColorAt(0, paint::Lighter(st.Colour("glow"), 0.6));
            g.setColorAt(0.5, st.Colour("jade"));
            g.setColorAt(1, paint::Darker(st.Colour("jade"), 0.4));
            p.setBrush(g);
            p.drawEllipse(c, 5.5, 5);
        } else {
            p.setBrush(st.Colour("panel_dark"));
            p.drawEllipse(c, 5.5, 5);
            p.setPen(QPen(st.Colour("text_dim"), 1.4));
            p.drawLine(c + QPointF(-2.5, -2.5), c + QPointF(2.5, 2.5));
            p.drawLine(c + QPointF(-2.5, 2.5), c + QPointF(2.5, -2.5));
        }
        p.end();
        paint::PutFrame(sheet, fr, f, 0);
    }
    return paint::Keyed(sheet, st.Key());
}

// Signs of the four small buttons.
void LoadSign(QPainter& p, const QRectF& r, const QColor& ink) {
    QPointF c = r.center();
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF folder({c + QPointF(-9, -4), c + QPointF(-4, -4), c + QPointF(-2, -7), c + QPointF(9, -7),
                      c + QPointF(9, 8), c + QPointF(-9, 8)});
    p.drawPolygon(folder);
    p.drawLine(c + QPointF(0, 5), c + QPointF(0, -2));
    p.drawLine(c + QPointF(-3, 1), c + QPointF(0, -2));
    p.drawLine(c + QPointF(3, 1), c + QPointF(0, -2));
}

void SaveSign(QPainter& p, const QRectF& r, const QColor& ink) {
    QPointF c = r.center();
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({c + QPointF(-9, -9), c + QPointF(6, -9), c + QPointF(9, -6), c + QPointF(9, 9),
                             c + QPointF(-9, 9)}));
    p.drawRect(QRectF(c.x() - 5, c.y() - 9, 9, 6));
    p.drawRect(QRectF(c.x() - 6, c.y() + 1, 12, 8));
}

void StatsSign(QPainter& p, const QRectF& r, const QColor& ink) {
    QPointF c = r.center();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(c.x() - 9, c.y() + 1, 5, 8));
    p.drawRect(QRectF(c.x() - 2.5, c.y() - 5, 5, 14));
    p.drawRect(QRectF(c.x() + 4, c.y() - 9, 5, 18));
}

}  // namespace

void GenerateButtons(Assets& a) {
    const Style& st = a.style;
    Output& out = a.output;
    out.Bmp("Pictures/buttons/buttons_column.bmp", Column(st));

    struct Main {
        const char* file;
        const char* label;
        bool disables;  // flags 3: also a disabled look
    };
    const Main mains[] = {
        {"endgame_btn.bmp", "END GAME", false}, {"restart_btn.bmp", "RESTART", false},
        {"Options_btn.bmp", "OPTIONS", false},  {"undo_btn.bmp", "UNDO", true},
        {"redo_btn.bmp", "REDO", true},         {"level_btn.bmp", "LEVEL", true},
        {"shuffle_btn.bmp", "SHUFFLE", true},   {"hint_btn.bmp", "HINT", true},
    };
    for (const Main& m : mains) {
        out.Bmp(QString("Pictures/buttons/") + m.file,
                buttonart::Button(st, kButtonW, kButtonH, m.disables ? buttonart::HoverDisabled() : buttonart::Hover(),
                                  m.label));
    }
    out.Bmp("Pictures/buttons/load_btn.bmp", buttonart::Button(st, kSmallW, kSmallH, buttonart::Hover(), LoadSign));
    out.Bmp("Pictures/buttons/save_btn.bmp", buttonart::Button(st, kSmallW, kSmallH, buttonart::Hover(), SaveSign));
    out.Bmp("Pictures/buttons/stats_btn.bmp", buttonart::Button(st, kSmallW, kSmallH, buttonart::Hover(), StatsSign));
    out.Bmp("Pictures/buttons/help_btn.bmp",
            buttonart::Button(st, kSmallW, kSmallH, buttonart::Hover(), "?", 20));

    out.Bmp("Pictures/buttons/erasetimer.bmp", StatusPlate(st, 160));
    out.Bmp("Pictures/buttons/erasefreetiles.bmp", StatusPlate(st, 200));
    out.Bmp("Pictures/buttons/erasepairsmatched.bmp", StatusPlate(st, 220));
    out.Bmp("Pictures/buttons/shufflehighlight.bmp", ShuffleHighlight(st));
    out.Bmp("Pictures/buttons/animIndicator.bmp", Indicator(st));

    // The selection screen's buttons live in the 88-pixel strip left of its picture.
    out.Bmp("Pictures/selection/enter_btn.bmp", buttonart::Button(st, 72, 44, buttonart::Hover(), "OK", 16));
    out.Bmp("Pictures/selection/random_btn.bmp", buttonart::Toggle(st, 72, 44, "RANDOM", 11));
}
