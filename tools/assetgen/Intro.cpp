// The intro screen: the panel "intro\intro.jpg" with the strip of twelve game pictures
// ("intro\animgame1..12.png", five frames each that lift the card as the pointer reaches it), the
// scroll arrows and their caption, the Exit, Options and Help buttons, and the "12 games" banner.
// Index:
//   IntroPanel       the panel: title, the strip's frame, the message strip
//   Vignette         what each of the twelve games looks like, drawn from the real pictures
//   GameCard         one frame of a game picture
//   GenerateIntro
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <functional>

#include "BoardArt.h"
#include "Generators.h"
#include "Paint.h"
#include "PanelArt.h"
#include "Places.h"

namespace {

using buttonart::Look;

// Moves a screen point into the intro panel's own pixel space by subtracting the panel's screen
// position. A point equal to places::kIntroAt becomes (0, 0). Every places:: value used on the
// panel image goes through one of these two overloads.
QPoint Local(QPoint screen) { return screen - places::kIntroAt; }
QRect Local(QRect screen) { return screen.translated(-places::kIntroAt); }

}  // namespace


namespace {

// Builds the shared screen panel with its title and subtitle, then frames the game strip. The
// strip's inside is left plain because the card pictures are drawn over it. A sunken well reaches
// 4 px past the strip on every side, and a gold outline sits 6.5 px out. With its 1.5 px pen, that
// outline lies just outside the well's edge.
QImage IntroPanel(const Style& st) {
    QImage img = panel::ScreenPanel(st, "SORVALY", "TWELVE GAMES OF MAHJONGG SOLITAIRE", 401, 38);
    QPainter p(&img);
    paint::Setup(p);
    // The strip's frame: the pictures cover the strip itself.
    const QRectF strip = QRectF(Local(places::kStrip));
    panel::Well(p, st, strip.adjusted(-4, -4, 4, 4), 5);
    p.setPen(QPen(st.Colour("gold"), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(strip.adjusted(-6.5, -6.5, 6.5, 6.5), 6, 6);
    return img;
}

// ---- the twelve games ----

struct Kit {
    // Held by reference, so a Kit must not outlive the Assets it was built from.
    const Assets& a;
    QImage tiles;  // tile set 0, transparent outside the tiles
    // The tile sheet holds nine 48x60 faces per row, so face 12 is column 3, row 1, copied from
    // (144, 60).
    QImage Tile(int face) const { return tiles.copy((face % 9) * 48, (face / 9) * 60, 48, 60); }
    // save and restore keep the translate and scale from leaking into the caller's painter. `at`
    // becomes the top left corner of the scaled 48x60 picture.
    void DrawTile(QPainter& p, int face, QPointF at, double scale) const {
        p.save();
        p.translate(at);
        p.scale(scale, scale);
        p.drawImage(0, 0, Tile(face));
        p.restore();
    }
};

// A small board: tiles at grid cells (col, row) in half tiles, layer z, drawn at `scale`.
struct Mini {
    // The default scale, which every case except the turtle keeps.
    double scale = 0.45;
    QPointF origin;
    struct T {
        int col, row, z, face;
    };
    // One half-tile cell is 21 px across and 27 px down at full size, and each layer above 1 moves
    // 6 px right and 6 px up. For col 2, row 2, z 2 at scale 0.45, the offset from origin is
    // ((42+6)*0.45, (54-6)*0.45) = (21.6, 21.6).
    QPointF At(const T& t) const {
        return origin + QPointF((t.col * 21 + (t.z - 1) * 6) * scale, (t.row * 27 - (t.z - 1) * 6) * scale);
    }
    // Takes the tiles by value and sorts only that copy, so callers can still index their own
    // list, as Face(t[6]) does after Draw. The order is lower layers first, then smaller row−col
    // (further up and right); stable_sort keeps the listed order for ties.
    void Draw(QPainter& p, const Kit& kit, std::vector<T> tiles) const {
        std::stable_sort(tiles.begin(), tiles.end(), [](const T& a, const T& b) {
            if (a.z != b.z) return a.z < b.z;
            return (a.row - a.col) < (b.row - b.col);
        });
        for (const T& t : tiles) kit.DrawTile(p, t.face, At(t), scale);
    }
    // The face skips the 6 px left edge of the picture. At scale 0.45 it is an 18.9 x 24.3 box
    // starting 2.7 px right of At(t).
    QRectF Face(const T& t) const { return QRectF(At(t) + QPointF(6 * scale, 0), QSizeF(42 * scale, 54 * scale)); }
};

// Draws a wide translucent halo 1 px outside `r` (alpha 110, 4 px pen), then a thin lightened line
// on `r` itself. save and restore keep the caller's pen and brush.
void Glow(QPainter& p, const QRectF& r, const QColor& c) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(paint::WithAlpha(c, 110), 4));
    p.drawRoundedRect(r.adjusted(-1, -1, 1, 1), 3, 3);
    p.setPen(QPen(paint::Lighter(c, 0.4), 1.4));
    p.drawRoundedRect(r, 2.5, 2.5);
    p.restore();
}

// Draws a gold rim 2 px wider than a cream dial of radius r, then a shaded sector, twelve ticks
// and two hands.
void Clock(QPainter& p, const Style& st, QPointF c, double r) {
    p.save();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(st.Colour("gold"));
    p.drawEllipse(c, r + 2, r + 2);
    p.setBrush(QColor(250, 244, 228));
    p.drawEllipse(c, r, r);
    // The part of the minute already gone.
    p.setPen(Qt::NoPen);
    p.setBrush(paint::WithAlpha(st.Colour("lacquer"), 170));
    // drawPie takes angles in sixteenths of a degree. It starts at twelve o'clock (90°), and the
    // negative span of 110° runs clockwise.
    p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 * 16, -110 * 16);
    p.setPen(QPen(st.Colour("ink"), 1));
    // The ticks come every 30° (π/6). (sin a, −cos a) starts at twelve and turns clockwise because
    // screen y grows downward, and each tick runs from r−3 to r−1.
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6;
        p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * (r - 1), c + QPointF(std::sin(a), -std::cos(a)) * (r - 3));
    }
    p.setPen(QPen(st.Colour("ink"), 1.6, Qt::SolidLine, Qt::RoundCap));
    // The long hand points straight up at 0.75 r; the short one points to the lower right.
    p.drawLine(c, c + QPointF(0, -r * 0.75));
    p.drawLine(c, c + QPointF(r * 0.5, r * 0.2));
    p.restore();
}

// The polygon spans x −4..7 and y 0..24 in its own units, with `top` as its origin. It is scaled
// by `s` about that point.
void Bolt(QPainter& p, QPointF top, double s) {
    QPolygonF bolt({QPointF(4, 0), QPointF(-3, 11), QPointF(1, 11), QPointF(-4, 24), QPointF(7, 8), QPointF(2, 8),
                    QPointF(7, 0)});
    p.save();
    p.translate(top);
    p.scale(s, s);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 226, 90));
    p.drawPolygon(bolt);
    p.restore();
}

// The scene of game `g` drawn into `box` (card coordinates).
void Vignette(QPainter& p, const Kit& kit, int g, const QRectF& box) {
    // The caller clips drawing to `box`. Each case sets its own origin, and case 4 uses no Mini at
    // all.
    const Style& st = kit.a.style;
    Mini m;
    m.origin = box.topLeft() + QPointF(4, 6);
    switch (g) {
    case 0: {  // easy: any two topmost tiles
        m.origin = box.topLeft() + QPointF(6, 12);
        // Only the two layer-2 tiles share a face (33), and they are the two that get the glow
        // below.
        std::vector<Mini::T> t = {{0, 0, 1, 3}, {2, 0, 1, 12}, {4, 0, 1, 21}, {0, 2, 1, 31}, {2, 2, 1, 7}, {4, 2, 1, 40},
                                  {1, 1, 2, 33}, {3, 1, 2, 33}};
        m.Draw(p, kit, t);
        Glow(p, m.Face(t[6]), st.Colour("glow"));
        Glow(p, m.Face(t[7]), st.Colour("glow"));
        break;
    }
    case 1: {  // classic: a little turtle
        m.scale = 0.38;
        m.origin = box.topLeft() + QPointF(2, 10);
        std::vector<Mini::T> t;
        // The bottom layer takes these 15 faces in order (k runs 0..14). The second layer picks
        // faces (k*7)%15 for k 15..20, which gives indexes 0, 7, 14, 6, 13, 5.
        const int faces[] = {0, 9, 18, 31, 39, 4, 13, 22, 33, 40, 2, 11, 20, 34, 41};
        int k = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) t.push_back({c * 2, r * 2, 1, faces[k++ % 15]});
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) t.push_back({c * 2 + 2, r * 2 + 1, 2, faces[(k++ * 7) % 15]});
        t.push_back({4, 2, 3, 39});
        m.Draw(p, kit, t);
        break;
    }
    case 2:    // limited hints and shuffles
    case 3: {  // unlimited
        m.origin = box.topLeft() + QPointF(12, 4);
        std::vector<Mini::T> t = {{0, 0, 1, 5}, {2, 0, 1, 14}, {4, 0, 1, 23}, {0, 2, 1, 32}, {2, 2, 1, 5}, {4, 2, 1, 39},
                                  {2, 1, 2, 30}};
        m.Draw(p, kit, t);
        if (g == 2) {
            // The source picture's frames are 22x20. The first of the three small copies takes the
            // frame at x 22 and the other two take the frame at x 0.
            const QImage gems = boardart::Unkey(kit.a.output.Picture("Pictures/buttons/animIndicator.bmp"), st.Key());
            for (int i = 0; i < 3; ++i) {
                p.drawImage(QRectF(box.left() + 14 + i * 20, box.bottom() - 18, 18, 16.4), gems,
                            QRectF(i == 0 ? 22 : 0, 0, 22, 20));
            }
        } else {
            // Draws U+221E in a 28 px strip along the bottom of the box.
            QFont f = st.Serif(28, true);
            paint::ShadowedText(p, QRectF(box.left(), box.bottom() - 28, box.width(), 28), QString(QChar(0x221E)), f,
                                st.Colour("gold_light"), Qt::black, {1.5, 1.5});
        }
        break;
    }
    case 4: {  // wild cards
        // Three copies of face 42 at scale 0.66 (about 32 px wide, hence the −16 x offset) are
        // fanned by −16°, 0° and +16°. They pivot about a point 44 px below the box centre.
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(box.center() + QPointF(0, 44));
            p.rotate((i - 1) * 16);
            kit.DrawTile(p, 42, QPointF(-16, -70), 0.66);
            p.restore();
        }
        break;
    }
    case 5: {  // tools
        m.origin = box.topLeft() + QPointF(10, 8);
        std::vector<Mini::T> t = {{0, 0, 1, 6}, {2, 0, 1, 15}, {4, 0, 1, 24}, {0, 2, 1, 33}, {2, 2, 1, 39}, {4, 2, 1, 6}};
        m.Draw(p, kit, t);
        // The pointer sheet has 32 px frames. Frames 1 to 4 each give an 18x18 piece starting 14
        // px into the frame, placed 21 px apart along the bottom.
        const QImage pointer = boardart::Unkey(kit.a.output.Picture("Pictures/cursor.bmp"), st.Key());
        for (int i = 0; i < 4; ++i) {
            const int frame = 1 + i;
            p.drawImage(QPointF(box.left() + 2 + i * 21, box.bottom() - 24), pointer, QRectF(frame * 32 + 14, 14, 18, 18));
        }
        break;
    }
    case 6: {  // memory: hidden faces, one seen
        m.origin = box.topLeft() + QPointF(8, 6);
        // Five tiles show face 44 and t[4] shows face 35; only that tile is highlighted.
        std::vector<Mini::T> t = {{0, 0, 1, 44}, {2, 0, 1, 44}, {4, 0, 1, 44}, {0, 2, 1, 44}, {2, 2, 1, 35}, {4, 2, 1, 44}};
        m.Draw(p, kit, t);
        Glow(p, m.Face(t[4]), st.Colour("gold_light"));
        break;
    }
    case 7: {  // zapper
        m.origin = box.topLeft() + QPointF(8, 10);
        std::vector<Mini::T> t = {{0, 0, 1, 8}, {2, 0, 1, 17}, {4, 0, 1, 26}, {0, 2, 1, 34}, {2, 2, 1, 41}, {4, 2, 1, 8}};
        m.Draw(p, kit, t);
        // The masked effect sheet has 38x50 frames. Frame 3 is centred on t[4]'s face, and the
        // bolt starts 2 px above the box, so the caller's clip cuts its top.
        const QImage fx = boardart::WithMask(kit.a.output.Picture("Pictures/fx.bmp"), kit.a.output.Picture("Pictures/fx_mask.bmp"));
        const QRectF face = m.Face(t[4]);
        p.drawImage(QRectF(face.center().x() - 19, face.center().y() - 25, 38, 50), fx, QRectF(3 * 38, 0, 38, 50));
        Bolt(p, QPointF(face.center().x() - 4, box.top() - 2), 1.0);
        break;
    }
    case 8: {  // time
        m.origin = box.topLeft() + QPointF(4, 14);
        std::vector<Mini::T> t = {{0, 0, 1, 1}, {2, 0, 1, 10}, {0, 2, 1, 19}, {2, 2, 1, 31}};
        m.Draw(p, kit, t);
        // The clock is centred at (63, 34) in the box with radius 17, overlapping the right side
        // of the 2x2 board.
        Clock(p, st, box.topLeft() + QPointF(63, 34), 17);
        break;
    }
    case 9: {  // column flipper
        m.origin = box.topLeft() + QPointF(24, 0);
        std::vector<Mini::T> t = {{0, 0, 1, 31}, {0, 2, 1, 12}, {0, 4, 1, 3}};
        m.Draw(p, kit, t);
        p.save();
        p.setPen(QPen(st.Colour("gold_light"), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A double-headed arrow runs 9 px right of the column's faces, 4 px in from the top and
        // bottom faces. Its heads are 4 px wide and 6 px long.
        const double x = m.Face(t[0]).right() + 9;
        const double top = m.Face(t[0]).top() + 4, bottom = m.Face(t[2]).bottom() - 4;
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        p.drawLine(QPointF(x, top), QPointF(x - 4, top + 6));
        p.drawLine(QPointF(x, top), QPointF(x + 4, top + 6));
        p.drawLine(QPointF(x, bottom), QPointF(x - 4, bottom - 6));
        p.drawLine(QPointF(x, bottom), QPointF(x + 4, bottom - 6));
        p.restore();
        break;
    }
    case 10: {  // spares: a tile put aside, locked
        // The holder is a 30x36 well, and the tile sits in it at half size (24x30), inset 2 and 3
        // px.
        const QRectF holder(box.left() + 6, box.top() + 6, 30, 36);
        panel::Well(p, st, holder, 3);
        kit.DrawTile(p, 39, holder.topLeft() + QPointF(2, 3), 0.5);
        p.save();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(st.Colour("gold"));
        // The lock body straddles the holder's top right corner. Its shackle is the upper half of
        // an 8x10 ellipse rising above the body.
        const QRectF body(holder.right() - 6, holder.top() - 3, 12, 10);
        p.drawRoundedRect(body, 2, 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(st.Colour("gold"), 2));
        p.drawArc(QRectF(body.left() + 2, body.top() - 6, 8, 10), 0, 180 * 16);
        p.restore();
        m.origin = box.topLeft() + QPointF(40, 22);
        // Two tiles with the same face (13), both highlighted as a pair.
        std::vector<Mini::T> t = {{0, 0, 1, 13}, {2, 0, 1, 13}};
        m.Draw(p, kit, t);
        Glow(p, m.Face(t[0]), st.Colour("glow"));
        Glow(p, m.Face(t[1]), st.Colour("glow"));
        break;
    }
    case 11: {  // puzzles: a board that can always be solved
        m.origin = box.topLeft() + QPointF(8, 8);
        std::vector<Mini::T> t = {{0, 0, 1, 20}, {2, 0, 1, 29}, {4, 0, 1, 38}, {0, 2, 1, 2}, {2, 2, 1, 11}, {4, 2, 1, 20},
                                  {1, 1, 2, 40}, {3, 1, 2, 2}};
        m.Draw(p, kit, t);
        p.save();
        // A jade disc of radius 11 at (66, 50) with a white tick across it.
        const QPointF c = box.topLeft() + QPointF(66, 50);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(st.Colour("jade"));
        p.drawEllipse(c, 11, 11);
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({c + QPointF(-5, 0), c + QPointF(-1, 4), c + QPointF(6, -4)}));
        p.restore();
        break;
    }
    }
}

// Indexed by the game number g, so this table must stay in the same order as the cases of
// Vignette.
const char* const kGameLabels[12] = {"EASY",  "CLASSIC", "LIMITED", "UNLIMITED", "WILD CARDS", "TOOLS",
                                     "MEMORY", "ZAPPER", "TIME",    "FLIPPER",   "SPARES",     "PUZZLES"};

// One frame of game picture g: frame 0 lies flat, frame 4 is lifted towards the player.
QImage GameCard(const Kit& kit, int g, int raise) {
    // `raise` runs 0..4. With raise 4 the card is lifted 6 px and its shadow is offset by (4.6,
    // 8.6), has alpha 210 and is blurred with 1 + 4/2 = 3. With raise 1 the blur is still 1,
    // because raise/2 is integer division.
    const Style& st = kit.a.style;
    const QSize size = places::kChoiceSize;
    // RGB32 has no alpha channel, so the background gradient is painted first and fills every
    // pixel.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    paint::Setup(p);
    // The strip behind the cards: the dark of the panel's well.
    QLinearGradient well(0, 0, 0, size.height());
    well.setColorAt(0, paint::Darker(st.Colour("panel_dark"), 0.55));
    well.setColorAt(1, paint::Darker(st.Colour("panel_dark"), 0.35));
    p.fillRect(img.rect(), well);
    const double lift = raise * 1.5;
    const QRectF card = QRectF(6, 8, size.width() - 12, size.height() - 16).translated(0, -lift);
    // Shadow: further and softer as the card rises.
    QImage shadow = paint::Canvas(size.width(), size.height());
    {
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.setPen(Qt::NoPen);
        s.setBrush(QColor(0, 0, 0, 150 + raise * 15));
        s.drawRoundedRect(card.translated(1 + lift * 0.6, 2 + lift * 1.1), 6, 6);
    }
    p.drawImage(0, 0, paint::Blur(shadow, 1 + raise / 2));
    // The card.
    QLinearGradient face(card.topLeft(), card.bottomLeft());
    // `light` runs from 0 to 1 as the card rises. It brightens the face gradient and blends the
    // inner frame from gold_dark to gold_light, with the pen widening from 1.5 to 2.5 px.
    const double light = raise / 4.0;
    face.setColorAt(0, paint::Mix(st.Colour("panel_light"), QColor(90, 150, 150), light * 0.5));
    face.setColorAt(1, paint::Mix(st.Colour("panel"), st.Colour("panel_light"), light * 0.4));
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(face);
    p.drawRoundedRect(card, 6, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(paint::Mix(st.Colour("gold_dark"), st.Colour("gold_light"), light), 1.5 + light));
    p.drawRoundedRect(card.adjusted(2.5, 2.5, -2.5, -2.5), 4.5, 4.5);
    // The scene and the name.
    const QRectF scene = card.adjusted(4, 4, -4, -24);
    p.save();
    // The clip, 1 px larger than the scene, keeps every vignette off the border and the label.
    // save and restore drop the clip before the caption is drawn.
    p.setClipRect(scene.adjusted(-1, -1, 1, 1));
    Vignette(p, kit, g, scene);
    p.restore();
    const QRectF label(card.left(), card.bottom() - 22, card.width(), 18);
    panel::Caption(p, st, label, kGameLabels[g], 10, paint::Mix(st.Colour("text"), st.Colour("gold_light"), light));
    return img;
}

// The signs of the scroll arrows: a bold arrow pointing left or right.
buttonart::Sign Arrow(bool right) {
    // The lambda captures `right` by value and mirrors every x offset with d = ±1. The shaft runs
    // from −16 to 4, and the head reaches 18 and is 22 px tall.
    return [right](QPainter& p, const QRectF& r, const QColor& ink) {
        const QPointF c = r.center();
        const double d = right ? 1 : -1;
        QPolygonF a({c + QPointF(-16 * d, -4), c + QPointF(4 * d, -4), c + QPointF(4 * d, -11), c + QPointF(18 * d, 0),
                     c + QPointF(4 * d, 11), c + QPointF(4 * d, 4), c + QPointF(-16 * d, 4)});
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(a);
    };
}

// Cuts the caption's area out of the panel image that is passed in. The caption text then lies on
// exactly the background around it, which GenerateIntro supplies as the panel the game shows.
QImage ArrowCaption(const Style& st, const QImage& panelImg) {
    const QPoint at = Local(places::kCaptionAt);
    QImage img = panelImg.copy(QRect(at, places::kCaptionSize));
    QPainter p(&img);
    paint::Setup(p);
    panel::Caption(p, st, QRectF(0, 4, img.width(), 18), "MORE GAMES", 12, st.Colour("gold_light"));
    QFont f = st.Sans(9, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    paint::ShadowedText(p, QRectF(0, 21, img.width(), 14), "FOUR ON EVERY PAGE", f, st.Colour("text_dim"), Qt::black);
    return img;
}

QImage Banner(const Style& st) {
    const QSize size = places::kBannerSize;
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    paint::Setup(p);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, paint::Lighter(st.Colour("lacquer"), 0.12));
    g.setColorAt(1, paint::Darker(st.Colour("lacquer"), 0.35));
    p.fillRect(img.rect(), g);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    p.setPen(QPen(st.Colour("gold"), 2));
    p.drawRect(QRectF(4, 4, size.width() - 8, size.height() - 8));
    p.setPen(QPen(st.Colour("gold_dark"), 1));
    p.drawRect(QRectF(8.5, 8.5, size.width() - 17, size.height() - 17));
    QFont big = st.Serif(26, true);
    paint::ShadowedText(p, QRectF(0, 7, size.width(), 32), "12 GAMES", big, st.Colour("gold_light"), Qt::black, {2, 2});
    QFont small = st.Sans(10, true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    paint::ShadowedText(p, QRectF(0, 37, size.width(), 16), "ALL IN ONE SOLITAIRE", small, st.Colour("text"), Qt::black);
    return img;
}

}  // namespace

// The panel is written first and then fetched back through out.Picture as `shown`. The button and
// caption images are cut from that, not from panelImg, so they match the picture the game
// displays.
void GenerateIntro(Assets& a) {
    const Style& st = a.style;
    Output& out = a.output;
    const QImage panelImg = IntroPanel(st);
    out.Jpeg("Pictures/intro/intro.jpg", panelImg, 92);
    const QImage& shown = out.Picture("Pictures/intro/intro.jpg");  // the buttons blend into what the game shows

    // Removes the colour key from tile set 0 once, and every card of every game shares the result.
    Kit kit{a, boardart::Unkey(a.tileSets[0], st.Key())};
    for (int g = 0; g < 12; ++g) {
        // Each game gets a sheet five card widths wide. Frame f goes in column f, from flat (0) to
        // fully lifted (4).
        QImage sheet(places::kChoiceSize.width() * 5, places::kChoiceSize.height(), QImage::Format_RGB32);
        for (int f = 0; f < 5; ++f) paint::PutFrame(sheet, GameCard(kit, g, f), f, 0);
        // Files are numbered 1..12 while g runs 0..11.
        out.Png(QString("Pictures/intro/animgame%1.png").arg(g + 1), sheet);
    }

    // The same hover looks are used for every intro button.
    const QList<Look> looks = buttonart::Hover();
    auto button = [&](const QString& name, QPoint at, QSize size, const QString& label) {
        out.Jpeg("Pictures/intro/" + name, panel::ButtonOver(st, shown, Local(at), size.width(), size.height(), looks, label, 14), 94);
    };
    // The arrows take a drawn sign instead of a text label, so they are written directly rather
    // than through `button`.
    out.Jpeg("Pictures/intro/btn_prev.jpg", panel::ButtonOver(st, shown, Local(places::kPrevAt), places::kArrowSize.width(),
                                                              places::kArrowSize.height(), looks, Arrow(false)), 94);
    out.Jpeg("Pictures/intro/btn_next.jpg", panel::ButtonOver(st, shown, Local(places::kNextAt), places::kArrowSize.width(),
                                                              places::kArrowSize.height(), looks, Arrow(true)), 94);
    button("btn_exit.jpg", places::kExitAt, places::kExitSize, "EXIT");
    button("btn_options.jpg", places::kOptionsAt, places::kOptionsSize, "OPTIONS");
    button("btn_help.jpg", places::kHelpAt, places::kHelpSize, "HELP");
    out.Png("Pictures/intro/big_arrows_text.png", ArrowCaption(st, shown));
    out.Png("Pictures/intro/12_games.png", Banner(st));
}
