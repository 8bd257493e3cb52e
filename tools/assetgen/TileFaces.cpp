// The symbols on the tile faces: suits of dots, bamboo and characters, winds, dragons, flowers,
// seasons and the wild card, each with a small corner index (1-9, E S W N, R G W, F1-F4, S1-S4) so that
// a player who does not read the symbols can still match them.
#include <QtMath>

#include <array>
#include <cmath>

#include "Paint.h"
#include "TileArt.h"

namespace tileart {
namespace {

struct Face {
    QPainter& p;
    const TileStyle& s;
    const Style& style;
    QRectF box;     // where the symbols go, under the index band
    double line;    // outline width of drawn symbols

    QColor C(const QColor& c) const { return s.oneInk ? s.ink : c; }
    QPointF At(double u, double v) const { return {box.left() + u * box.width(), box.top() + v * box.height()}; }
    double Unit() const { return std::min(box.width(), box.height() * 0.88); }
};

QRectF SymbolBox(const TileStyle& s) {
    return s.largePrint ? QRectF(10, 15, 34, 36.5) : QRectF(9, 10, 36, 41.5);
}

void Index(Face& f, const QString& text) {
    QFont font = f.style.Sans(f.s.largePrint ? 15 : 9, true);
    f.p.save();
    f.p.setFont(font);
    f.p.setPen(f.s.ink);
    f.p.drawText(QRectF(8.5, f.s.largePrint ? -1 : 0.5, 36, f.s.largePrint ? 17 : 10), Qt::AlignLeft | Qt::AlignTop,
                 text);
    f.p.restore();
}

void Glyph(Face& f, const QString& text, int px, QPointF centre, const QColor& colour) {
    QPainterPath path = paint::GlyphPath(text, f.style.Cjk(px), centre);
    f.p.save();
    f.p.setPen(f.s.heavy || f.s.largePrint ? QPen(colour, 0.7) : Qt::NoPen);
    f.p.setBrush(colour);
    f.p.drawPath(path);
    f.p.restore();
}

// ---- dots ----

void Dot(Face& f, QPointF c, double r, const QColor& colour) {
    QColor col = f.C(colour);
    QColor edge = paint::Darker(col, 0.35);
    f.p.save();
    f.p.setPen(QPen(edge, f.line * 0.8));
    f.p.setBrush(col);
    f.p.drawEllipse(c, r, r);
    f.p.setPen(Qt::NoPen);
    if (f.s.dots == "solid") {
        f.p.setBrush(QColor(255, 255, 255, 110));
        f.p.drawEllipse(c + QPointF(-r * 0.3, -r * 0.3), r * 0.35, r * 0.35);
    } else {
        f.p.setBrush(f.s.oneInk ? f.s.faceTop : paint::Lighter(f.s.faceTop, 0.2));
        f.p.drawEllipse(c, r * 0.62, r * 0.62);
        f.p.setBrush(col);
        f.p.drawEllipse(c, r * 0.34, r * 0.34);
    }
    f.p.restore();
}

void BigDot(Face& f) {
    QPointF c = f.At(0.5, 0.5);
    double r = f.Unit() * 0.42;
    QColor a = f.C(f.s.blue), b = f.C(f.s.red), g = f.C(f.s.green);
    f.p.save();
    f.p.setPen(QPen(paint::Darker(a, 0.3), f.line));
    f.p.setBrush(a);
    f.p.drawEllipse(c, r, r);
    // A ring of petals between two circles: the one dot is the ornate one.
    f.p.setBrush(f.s.oneInk ? f.s.faceTop : paint::Lighter(f.s.faceTop, 0.15));
    f.p.setPen(Qt::NoPen);
    f.p.drawEllipse(c, r * 0.8, r * 0.8);
    f.p.setBrush(g);
    for (int i = 0; i < 12; ++i) {
        double ang = i * M_PI / 6;
        f.p.drawEllipse(c + QPointF(std::cos(ang), std::sin(ang)) * r * 0.62, r * 0.13, r * 0.13);
    }
    f.p.setBrush(b);
    f.p.setPen(QPen(paint::Darker(b, 0.3), f.line * 0.8));
    f.p.drawEllipse(c, r * 0.4, r * 0.4);
    f.p.setPen(Qt::NoPen);
    f.p.setBrush(f.s.oneInk ? f.s.faceTop : paint::Lighter(f.s.faceTop, 0.15));
    f.p.drawEllipse(c, r * 0.16, r * 0.16);
    f.p.restore();
}

void Dots(Face& f, int n) {
    if (n == 1) {
        BigDot(f);
        return;
    }
    struct Layout {
        double r;
        std::vector<std::array<double, 2>> at;
        const char* colours;  // b g r per dot
    };
    static const Layout layouts[10] = {
        {}, {},
        {0.25, {{0.5, 0.24}, {0.5, 0.76}}, "gb"},
        {0.2, {{0.2, 0.16}, {0.5, 0.5}, {0.8, 0.84}}, "brg"},
        {0.2, {{0.26, 0.24}, {0.74, 0.24}, {0.26, 0.76}, {0.74, 0.76}}, "bggb"},
        {0.175, {{0.24, 0.2}, {0.76, 0.2}, {0.5, 0.5}, {0.24, 0.8}, {0.76, 0.8}}, "bgrgb"},
        {0.165, {{0.27, 0.16}, {0.73, 0.16}, {0.27, 0.5}, {0.73, 0.5}, {0.27, 0.84}, {0.73, 0.84}}, "ggrrrr"},
        {0.14, {{0.17, 0.1}, {0.5, 0.23}, {0.83, 0.36}, {0.27, 0.63}, {0.73, 0.63}, {0.27, 0.89}, {0.73, 0.89}},
         "gggrrrr"},
        {0.14, {{0.27, 0.11}, {0.73, 0.11}, {0.27, 0.37}, {0.73, 0.37}, {0.27, 0.63}, {0.73, 0.63}, {0.27, 0.89},
                {0.73, 0.89}},
         "bbbbbbbb"},
        {0.145, {{0.17, 0.15}, {0.5, 0.15}, {0.83, 0.15}, {0.17, 0.5}, {0.5, 0.5}, {0.83, 0.5}, {0.17, 0.85},
                 {0.5, 0.85}, {0.83, 0.85}},
         "bbbrrrggg"},
    };
    const Layout& l = layouts[n];
    for (size_t i = 0; i < l.at.size(); ++i) {
        char k = l.colours[i];
        QColor c = k == 'b' ? f.s.blue : k == 'g' ? f.s.green : f.s.red;
        Dot(f, f.At(l.at[i][0], l.at[i][1]), l.r * f.Unit(), c);
    }
}

// ---- bamboo ----

void Stick(Face& f, QPointF c, double w, double h, const QColor& colour) {
    QColor col = f.C(colour);
    QRectF r(c.x() - w / 2, c.y() - h / 2, w, h);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, f.s.oneInk ? col : paint::Lighter(col, 0.3));
    g.setColorAt(1, col);
    f.p.save();
    f.p.setPen(QPen(paint::Darker(col, 0.4), f.line * 0.8));
    f.p.setBrush(g);
    f.p.drawRoundedRect(r, w * 0.45, w * 0.45);
    // The joints of the cane: at the ends and in the middle.
    f.p.setPen(QPen(f.s.oneInk ? f.s.faceTop : paint::Darker(col, 0.45), std::max(1.0, f.line)));
    f.p.drawLine(QPointF(r.left() + 0.8, c.y()), QPointF(r.right() - 0.8, c.y()));
    if (h > 12) {
        f.p.setPen(QPen(f.s.oneInk ? f.s.faceTop : paint::Lighter(col, 0.5), 0.8));
        f.p.drawLine(QPointF(c.x(), r.top() + 2.2), QPointF(c.x(), c.y() - 2));
        f.p.drawLine(QPointF(c.x(), c.y() + 2), QPointF(c.x(), r.bottom() - 2.2));
    }
    f.p.restore();
}

void Bird(Face& f) {
    // The one of bamboo: a small bird perched on a cane.
    QPointF c = f.At(0.5, 0.52);
    double u = f.Unit() / 36.0;
    QColor body = f.C(f.s.green), wing = f.C(f.s.blue), accent = f.C(f.s.red);
    QColor edge = f.s.oneInk ? f.s.ink : paint::Darker(body, 0.45);
    f.p.save();
    f.p.translate(c);
    f.p.scale(u, u);
    f.p.setPen(QPen(edge, f.line / u));
    // Tail feathers fanning down to the left.
    for (int i = 0; i < 3; ++i) {
        f.p.save();
        f.p.rotate(35 + i * 18);
        f.p.setBrush(i == 1 ? accent : body);
        f.p.drawEllipse(QRectF(2, -3, 20, 6));
        f.p.restore();
    }
    f.p.setBrush(body);
    f.p.drawEllipse(QRectF(-11, -9, 20, 15));
    f.p.setBrush(wing);
    QPainterPath w;
    w.moveTo(-6, -4);
    w.quadTo(4, -10, 7, 0);
    w.quadTo(0, 2, -6, -4);
    f.p.drawPath(w);
    f.p.setBrush(body);
    f.p.drawEllipse(QPointF(-9, -12), 6, 6);
    f.p.setBrush(accent);
    QPolygonF beak({QPointF(-14.5, -13), QPointF(-20, -10), QPointF(-14, -10)});
    f.p.drawPolygon(beak);
    f.p.setPen(Qt::NoPen);
    f.p.setBrush(f.s.oneInk ? f.s.faceTop : QColor(255, 255, 255));
    f.p.drawEllipse(QPointF(-10, -13), 1.8, 1.8);
    f.p.setBrush(f.s.ink);
    f.p.drawEllipse(QPointF(-10.3, -13.2), 0.9, 0.9);
    // The perch.
    f.p.setPen(QPen(f.s.oneInk ? f.s.ink : paint::Darker(f.s.green, 0.3), 2.2 / u * u));
    f.p.drawLine(QPointF(-16, 10), QPointF(16, 10));
    f.p.restore();
}

void Bamboo(Face& f, int n) {
    if (n == 1) {
        Bird(f);
        return;
    }
    struct Layout {
        double w, h;
        std::vector<std::array<double, 2>> at;
        const char* colours;
    };
    static const Layout layouts[10] = {
        {}, {},
        {6.5, 0.42, {{0.5, 0.25}, {0.5, 0.75}}, "gb"},
        {6, 0.42, {{0.5, 0.25}, {0.28, 0.75}, {0.72, 0.75}}, "bgg"},
        {6, 0.42, {{0.28, 0.25}, {0.72, 0.25}, {0.28, 0.75}, {0.72, 0.75}}, "gbbg"},
        {5.5, 0.42, {{0.18, 0.25}, {0.82, 0.25}, {0.5, 0.5}, {0.18, 0.75}, {0.82, 0.75}}, "gbrbg"},
        {5.5, 0.42, {{0.2, 0.25}, {0.5, 0.25}, {0.8, 0.25}, {0.2, 0.75}, {0.5, 0.75}, {0.8, 0.75}}, "ggbbbb"},
        {5.2, 0.3, {{0.5, 0.16}, {0.2, 0.5}, {0.5, 0.5}, {0.8, 0.5}, {0.2, 0.84}, {0.5, 0.84}, {0.8, 0.84}}, "rggbggb"},
        {4.6, 0.42, {{0.13, 0.25}, {0.38, 0.25}, {0.62, 0.25}, {0.87, 0.25}, {0.13, 0.75}, {0.38, 0.75}, {0.62, 0.75},
                     {0.87, 0.75}},
         "ggggbbbb"},
        {5.2, 0.3, {{0.2, 0.16}, {0.5, 0.16}, {0.8, 0.16}, {0.2, 0.5}, {0.5, 0.5}, {0.8, 0.5}, {0.2, 0.84}, {0.5, 0.84},
                    {0.8, 0.84}},
         "grbgrbgrb"},
    };
    const Layout& l = layouts[n];
    double scale = f.box.width() / 36.0;
    for (size_t i = 0; i < l.at.size(); ++i) {
        char k = l.colours[i];
        QColor c = k == 'b' ? f.s.blue : k == 'g' ? f.s.green : f.s.red;
        Stick(f, f.At(l.at[i][0], l.at[i][1]), l.w * scale, l.h * f.box.height(), c);
    }
}

// ---- characters ----

void Character(Face& f, int n) {
    static const char* numerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    int big = static_cast<int>(std::lround(f.box.height() * 0.5));
    int small = static_cast<int>(std::lround(f.box.height() * 0.42));
    Glyph(f, QString::fromUtf8(numerals[n - 1]), small, f.At(0.5, 0.22), f.s.ink);
    Glyph(f, QString::fromUtf8("萬"), big, f.At(0.5, 0.7), f.C(f.s.red));
}

// ---- honours ----

void Wind(Face& f, int i) {
    static const char* winds[4] = {"東", "南", "西", "北"};
    int px = static_cast<int>(std::lround(f.box.height() * 0.74));
    Glyph(f, QString::fromUtf8(winds[i]), px, f.At(0.5, 0.5), f.s.ink);
}

void Dragon(Face& f, int i) {
    int px = static_cast<int>(std::lround(f.box.height() * 0.78));
    if (i == 0) {
        Glyph(f, QString::fromUtf8("中"), px, f.At(0.5, 0.5), f.C(f.s.red));
    } else if (i == 1) {
        Glyph(f, QString::fromUtf8("發"), px, f.At(0.5, 0.5), f.C(f.s.green));
    } else {
        // The white dragon: an empty double frame.
        QColor c = f.C(f.s.blue);
        QRectF outer = f.box.adjusted(3, 1.5, -3, -1.5);
        f.p.save();
        f.p.setBrush(Qt::NoBrush);
        f.p.setPen(QPen(c, f.s.heavy ? 3.0 : 2.4));
        f.p.drawRect(outer);
        f.p.setPen(QPen(c, f.s.heavy ? 1.6 : 1.1));
        f.p.drawRect(outer.adjusted(4, 4, -4, -4));
        f.p.restore();
    }
}

void Petals(Face& f, QPointF c, int count, double len, double width, double start, const QColor& colour) {
    f.p.save();
    f.p.translate(c);
    f.p.setPen(QPen(paint::Darker(colour, 0.35), f.line * 0.7));
    f.p.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        f.p.save();
        f.p.rotate(start + i * 360.0 / count);
        f.p.drawEllipse(QRectF(0, -width / 2, len, width));
        f.p.restore();
    }
    f.p.restore();
}

void Flower(Face& f, int i) {
    static const char* names[4] = {"梅", "蘭", "菊", "竹"};
    QColor col = f.C(f.s.flowers[i]);
    int px = static_cast<int>(std::lround(f.box.height() * 0.4));
    Glyph(f, QString::fromUtf8(names[i]), px, f.At(0.5, 0.2), f.s.oneInk ? f.s.ink : paint::Darker(col, 0.25));
    QPointF c = f.At(0.5, 0.7);
    double u = f.Unit() / 36.0;
    f.p.save();
    switch (i) {
    case 0:  // plum blossom: five round petals
        Petals(f, c, 5, 8 * u, 8 * u, -90, col);
        f.p.setPen(Qt::NoPen);
        f.p.setBrush(f.C(f.s.gold));
        f.p.drawEllipse(c, 2.4 * u, 2.4 * u);
        break;
    case 1: {  // orchid: long curved petals and a leaf
        f.p.setPen(QPen(f.C(f.s.green), 1.6 * u));
        f.p.drawLine(c + QPointF(0, 2 * u), c + QPointF(0, 10 * u));
        Petals(f, c, 3, 10 * u, 4.5 * u, -90, col);
        Petals(f, c + QPointF(0, 1), 2, 7 * u, 4 * u, 20, paint::Lighter(col, f.s.oneInk ? 0 : 0.25));
        break;
    }
    case 2:  // chrysanthemum: many thin petals
        Petals(f, c, 14, 9 * u, 2.8 * u, 0, col);
        f.p.setPen(Qt::NoPen);
        f.p.setBrush(f.C(paint::Darker(f.s.gold, 0.2)));
        f.p.drawEllipse(c, 3 * u, 3 * u);
        break;
    default: {  // bamboo leaves on a stem
        QColor g = f.C(f.s.flowers[3]);
        f.p.setPen(QPen(paint::Darker(g, 0.3), 1.8 * u));
        f.p.drawLine(c + QPointF(-2 * u, 11 * u), c + QPointF(2 * u, -9 * u));
        Petals(f, c + QPointF(0, -2 * u), 1, 12 * u, 4 * u, -20, g);
        Petals(f, c + QPointF(0, -2 * u), 1, 12 * u, 4 * u, 200, g);
        Petals(f, c + QPointF(1 * u, 5 * u), 1, 10 * u, 3.6 * u, -50, g);
        break;
    }
    }
    f.p.restore();
}

void Season(Face& f, int i) {
    static const char* names[4] = {"春", "夏", "秋", "冬"};
    QColor col = f.C(f.s.seasons[i]);
    int px = static_cast<int>(std::lround(f.box.height() * 0.4));
    Glyph(f, QString::fromUtf8(names[i]), px, f.At(0.5, 0.2), f.s.oneInk ? f.s.ink : paint::Darker(col, 0.2));
    QPointF c = f.At(0.5, 0.7);
    double u = f.Unit() / 36.0;
    f.p.save();
    f.p.translate(c);
    f.p.setPen(QPen(paint::Darker(col, 0.35), f.line * 0.8));
    f.p.setBrush(col);
    switch (i) {
    case 0: {  // spring: a sprout with two leaves
        f.p.setPen(QPen(paint::Darker(col, 0.3), 1.8 * u));
        f.p.drawLine(QPointF(0, 10 * u), QPointF(0, -4 * u));
        f.p.setPen(QPen(paint::Darker(col, 0.35), f.line * 0.7));
        f.p.drawEllipse(QRectF(-11 * u, -4 * u, 11 * u, 6 * u));
        f.p.drawEllipse(QRectF(0, -9 * u, 11 * u, 6 * u));
        f.p.drawEllipse(QPointF(0, -6 * u), 2.5 * u, 2.5 * u);
        break;
    }
    case 1: {  // summer: the sun
        for (int k = 0; k < 8; ++k) {
            f.p.save();
            f.p.rotate(k * 45);
            QPolygonF ray({QPointF(6 * u, -2.2 * u), QPointF(11.5 * u, 0), QPointF(6 * u, 2.2 * u)});
            f.p.drawPolygon(ray);
            f.p.restore();
        }
        f.p.drawEllipse(QPointF(0, 0), 5.5 * u, 5.5 * u);
        break;
    }
    case 2: {  // autumn: a maple leaf
        QPolygonF leaf;
        for (int k = 0; k < 10; ++k) {
            double ang = -M_PI / 2 + k * M_PI / 5;
            double r = (k % 2 == 0 ? 11 : 4.5) * u;
            leaf << QPointF(std::cos(ang) * r, std::sin(ang) * r * 0.95);
        }
        f.p.drawPolygon(leaf);
        f.p.setPen(QPen(paint::Darker(col, 0.4), 1.2 * u));
        f.p.drawLine(QPointF(0, 2 * u), QPointF(0, 11 * u));
        break;
    }
    default: {  // winter: a snowflake
        f.p.setPen(QPen(col, 1.7 * u, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 6; ++k) {
            f.p.save();
            f.p.rotate(k * 60);
            f.p.drawLine(QPointF(0, 0), QPointF(0, -10.5 * u));
            f.p.drawLine(QPointF(0, -6 * u), QPointF(-3 * u, -9 * u));
            f.p.drawLine(QPointF(0, -6 * u), QPointF(3 * u, -9 * u));
            f.p.restore();
        }
        break;
    }
    }
    f.p.restore();
}

void Wild(Face& f) {
    QPointF c = f.At(0.5, 0.5);
    double r = f.Unit() * 0.46;
    auto star = [&](double outer, double inner, int points, double turn) {
        QPolygonF poly;
        for (int k = 0; k < 2 * points; ++k) {
            double ang = -M_PI / 2 + turn + k * M_PI / points;
            double rr = k % 2 == 0 ? outer : inner;
            poly << c + QPointF(std::cos(ang) * rr, std::sin(ang) * rr);
        }
        return poly;
    };
    f.p.save();
    f.p.setPen(QPen(paint::Darker(f.C(f.s.gold), 0.4), f.line));
    f.p.setBrush(f.C(f.s.gold));
    f.p.drawPolygon(star(r, r * 0.45, 8, 0));
    f.p.setBrush(f.C(f.s.red));
    f.p.drawPolygon(star(r * 0.5, r * 0.25, 8, M_PI / 8));
    f.p.setPen(Qt::NoPen);
    f.p.setBrush(f.C(f.s.blue));
    f.p.drawEllipse(c, r * 0.16, r * 0.16);
    f.p.restore();
}

QString IndexText(const TileStyle& s, int face) {
    if (face < 27) {
        QString n = QString::number(face % 9 + 1);
        if (!s.oneInk) return n;
        return QString("DBC")[face / 9] + n;
    }
    if (face < 31) return "F" + QString::number(face - 26);
    if (face < 35) return QString("ESWN")[face - 31];
    if (face < 39) return "S" + QString::number(face - 34);
    if (face < 42) return QString("RGW")[face - 39];
    if (face == 42) return QString::fromUtf8("★");
    return {};
}

}  // namespace

void DrawFace(QPainter& p, const TileStyle& s, const Style& style, int face) {
    Face f{p, s, style, SymbolBox(s), s.heavy ? 1.4 : 0.9};
    p.save();
    p.setClipPath(FaceShape());
    if (face < 9) Dots(f, face + 1);
    else if (face < 18) Bamboo(f, face - 8);
    else if (face < 27) Character(f, face - 17);
    else if (face < 31) Flower(f, face - 27);
    else if (face < 35) Wind(f, face - 31);
    else if (face < 39) Season(f, face - 35);
    else if (face < 42) Dragon(f, face - 39);
    else if (face == 42) Wild(f);
    QString index = IndexText(s, face);
    if (!index.isEmpty()) Index(f, index);
    p.restore();
}

}  // namespace tileart
