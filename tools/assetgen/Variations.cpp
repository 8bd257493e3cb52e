// The pictures the variations add to the main screen and the puzzle series' screens: the spare, zap
// and column-flip buttons, the spare lock, the four tool buttons; the puzzle selection screen with its
// choices, marker, layout border and buttons; the puzzle's end pictures and their buttons.
// Index:
//   SpareLock                 12 frames of the lock over the spare holder
//   PuzzleScreen, Choice, Marker, LayoutBorder
//   PuzzleEnd
//   GenerateVariations
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <tuple>

#include "BoardArt.h"
#include "Generators.h"
#include "Noise.h"
#include "Paint.h"
#include "PanelArt.h"
#include "Places.h"

namespace {

using buttonart::Look;

// ---- the spare lock: 6 x 2 frames, 100 ms each, looping while the holder is locked ----

QImage SpareLock(const Style& st) {
    // The sheet holds 12 frames, 6 across and 2 down; frame f goes to column f % 6 and row f / 6,
    // so f = 7 lands in column 1 of row 1.
    const QSize size = places::kLockSize;
    QImage sheet = paint::Canvas(size.width() * 6, size.height() * 2);
    for (int f = 0; f < 12; ++f) {
        // t runs from 0 to 11/12 and never reaches 1, so the frame after frame 11 would equal
        // frame 0 and the loop has no seam.
        const double t = f / 12.0;
        QImage fr = paint::Canvas(size.width(), size.height());
        QPainter p(&fr);
        paint::Setup(p);
        // Drawn on a 32 x 40 grid, scaled to the frame.
        p.scale(size.width() / 32.0, size.height() / 40.0);
        const double w = 32;
        // A soft red glow that breathes, so the player sees the holder is closed.
        const double pulse = 0.5 + 0.5 * std::cos(t * 2 * M_PI);
        QRadialGradient glow(QPointF(w / 2, 26), 17);
        glow.setColorAt(0, paint::WithAlpha(st.Colour("lacquer"), static_cast<int>(90 + 90 * pulse)));
        glow.setColorAt(1, paint::WithAlpha(st.Colour("lacquer"), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(w / 2, 26), 17, 15);
        // Shackle, then the body with its keyhole.
        p.setBrush(Qt::NoBrush);
        // The shackle is stroked twice with the same shapes: a 6-wide black pen, then a 3.5-wide
        // grey pen on top, leaving a black edge 1.25 wide on each side.
        p.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::FlatCap));
        // Qt arc angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of
        // the 16 x 20 ellipse.
        p.drawArc(QRectF(w / 2 - 8, 5, 16, 20), 0, 180 * 16);
        p.drawLine(QPointF(w / 2 - 8, 15), QPointF(w / 2 - 8, 21));
        p.drawLine(QPointF(w / 2 + 8, 15), QPointF(w / 2 + 8, 21));
        p.setPen(QPen(QColor(200, 205, 210), 3.5, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(w / 2 - 8, 5, 16, 20), 0, 180 * 16);
        p.drawLine(QPointF(w / 2 - 8, 15), QPointF(w / 2 - 8, 21));
        p.drawLine(QPointF(w / 2 + 8, 15), QPointF(w / 2 + 8, 21));
        // The body starts at y 19, above the legs' ends at 21, and is drawn after them, so it
        // covers where the legs join it.
        const QRectF body(w / 2 - 12, 19, 24, 19);
        QLinearGradient g(body.topLeft(), body.topRight());
        g.setColorAt(0, st.Colour("gold_light"));
        g.setColorAt(0.55, st.Colour("gold"));
        g.setColorAt(1, st.Colour("gold_dark"));
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(g);
        p.drawRoundedRect(body, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 24, 8));
        p.drawEllipse(QPointF(w / 2, 26), 2.6, 2.6);
        p.drawRect(QRectF(w / 2 - 1.2, 26, 2.4, 6));
        // A glint sweeping across the body once per cycle.
        const double x = body.left() - 6 + t * (body.width() + 12);
        QLinearGradient shine(QPointF(x - 5, 0), QPointF(x + 5, 0));
        shine.setColorAt(0, QColor(255, 255, 255, 0));
        shine.setColorAt(0.5, QColor(255, 255, 255, 170));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        // The clip is set after all the other drawing because it stays in force for everything the
        // painter draws afterwards.
        p.setClipRect(body.adjusted(1, 1, -1, -1));
        p.fillRect(body, shine);
        p.end();
        paint::PutFrame(sheet, fr, f % 6, f / 6);
    }
    return sheet;
}

// The zap button's lightning bolt, left of its label.
void BoltSign(QPainter& p, const QRectF& r, const QColor& ink) {
    // The bolt sits 26 left of the rect's centre; the ZAP label's rect loses 16 on the left, which
    // moves the text's centre 8 to the right, so the two do not overlap.
    const QPointF c = r.center() + QPointF(-26, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({c + QPointF(2, -13), c + QPointF(-6, 1), c + QPointF(-1, 1), c + QPointF(-4, 13),
                             c + QPointF(6, -3), c + QPointF(1, -3), c + QPointF(5, -13)}));
}

// ---- the puzzle selection screen ----

QImage PuzzleScreen(const Style& st, const QImage& choices) {
    // The image covers the screen only from kPuzzleAt to the corner of an 800 x 600 screen;
    // local() subtracts that origin to turn screen coordinates into image coordinates.
    const int w = 800 - places::kPuzzleAt.x(), h = 600 - places::kPuzzleAt.y();
    QImage img = panel::PaperFadingLeft(st, w, h, 505);
    QPainter p(&img);
    paint::Setup(p);
    const QPoint o = places::kPuzzleAt;
    auto local = [&](double x, double y) { return QPointF(x - o.x(), y - o.y()); };
    // The grid of 50 choices in a dark well, each numbered below.
    const QRectF grid(local(places::kChoiceLeft, places::kChoiceTop),
                      QSizeF(9 * places::kChoiceDX + places::kPuzzleChoiceSize.width(), 4 * places::kChoiceDY + 71));
    // The grid is ten choices wide (nine column steps plus one choice width); the well reaches 7
    // past it on each side, 12 above and 4 below, with a gold line inset 4.
    const QRectF well = grid.adjusted(-7, -12, 7, 4);
    p.setPen(QPen(st.Colour("gold_dark"), 2));
    p.setBrush(st.Colour("panel_dark"));
    p.drawRoundedRect(well, 10, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(st.Colour("gold"), 1.2));
    p.drawRoundedRect(well.adjusted(4, 4, -4, -4), 7, 7);
    QFont num = st.Sans(11, true);
    // Choice k sits in column k % 10 and row k / 10, so k = 23 is row 2, column 3, labelled 24;
    // its number goes in a box just below the choice, 10 wider than it.
    for (int k = 0; k < 50; ++k) {
        const QPointF at = local(places::kChoiceLeft + places::kChoiceDX * (k % 10), places::kChoiceTop + places::kChoiceDY * (k / 10));
        paint::ShadowedText(p, QRectF(at.x() - 5, at.y() + places::kPuzzleChoiceSize.height() + 1, places::kPuzzleChoiceSize.width() + 10, 15),
                            QString::number(k + 1), num, st.Colour("text"), Qt::black);
    }
    paint::ShadowedText(p, QRectF(0, 14, w, 48), "PUZZLE SERIES", st.Serif(34, true), st.Colour("lacquer"),
                        paint::WithAlpha(Qt::black, 90), {2, 2});
    QFont sub = st.Sans(13, true);
    paint::CentredText(p, QRectF(0, 62, w, 20), "FIFTY BOARDS FOR EVERY LAYOUT, EVERY ONE SOLVABLE", sub, st.Colour("ink"));
    paint::CentredText(p, QRectF(well.left(), well.bottom() + 10, well.width(), 20), "CLICK A PUZZLE, THEN PLAY.", sub, st.Colour("ink"));
    paint::CentredText(p, QRectF(well.left(), well.bottom() + 30, well.width(), 20), "CLICK THE LAYOUT PICTURE TO PLAY ANOTHER LAYOUT.",
                       sub, st.Colour("ink"));
    // A legend to the right of the grid: a puzzle still open and one solved.
    const QImage open = choices.copy(0, 0, places::kPuzzleChoiceSize.width(), places::kPuzzleChoiceSize.height());
    // The legend copies frames 0 and 2 of the choices sheet, open and solved without hover, whose
    // frames sit side by side one choice width apart.
    const QImage solved = choices.copy(2 * places::kPuzzleChoiceSize.width(), 0, places::kPuzzleChoiceSize.width(),
                                       places::kPuzzleChoiceSize.height());
    // lx centres one choice in the strip between the well's right edge and the image's right edge.
    const double lx = well.right() + (w - well.right()) / 2 - places::kPuzzleChoiceSize.width() / 2.0;
    QFont legend = st.Sans(11, true);
    p.drawImage(QPointF(lx, well.top() + 40), open);
    // Each caption sits 58 below the top of its sample image, at 98 and 198 for the images at 40
    // and 140.
    paint::CentredText(p, QRectF(well.right(), well.top() + 98, w - well.right(), 16), "TO PLAY", legend, st.Colour("ink"));
    p.drawImage(QPointF(lx, well.top() + 140), solved);
    paint::CentredText(p, QRectF(well.right(), well.top() + 198, w - well.right(), 16), "SOLVED", legend, st.Colour("ink"));
    return img;
}

// A choice, 44 x 54: a small tile; hover lights its rim; a solved one carries a gold seal.
QImage Choices(const Style& st, const QImage& tiles) {
    const QSize size = places::kPuzzleChoiceSize;
    QImage sheet = paint::Canvas(size.width() * 4, size.height());
    for (int f = 0; f < 4; ++f) {
        // Frames are 0 open, 1 open with hover, 2 solved, 3 solved with hover: odd frames add the
        // hover rim and frames from 2 on add the seal.
        const bool hover = f % 2 == 1, solved = f >= 2;
        QImage fr = paint::Canvas(size.width(), size.height());
        QPainter p(&fr);
        paint::Setup(p);
        // The hidden face of tile set 0 as a small tile, scaled into the choice.
        p.save();
        p.translate(1, 1);
        // This maps a 48 x 60 tile cell onto the choice, leaving a 1-pixel margin on each side.
        p.scale((size.width() - 2) / 48.0, (size.height() - 2) / 60.0);
        // In a sheet nine cells wide, cell 44 is column 8 and row 4, so the source is the 48 x 60
        // block at (384, 240).
        p.drawImage(0, 0, tiles, (44 % 9) * 48, (44 / 9) * 60, 48, 60);
        p.restore();
        // face maps the tile's x 6 to 48 and y 0 to 54 into choice pixels; for a 44 x 54 choice
        // that is about x 6.25, width 36.75, height 46.8, and the seal and rim use it.
        const QRectF face(1 + 6 * (size.width() - 2) / 48.0, 1, 42 * (size.width() - 2) / 48.0, 54 * (size.height() - 2) / 60.0);
        if (solved) {
            const QPointF c = face.center();
            p.setPen(QPen(Qt::black, 1.2));
            QRadialGradient g(c - QPointF(3, 3), 12);
            g.setColorAt(0, st.Colour("gold_light"));
            g.setColorAt(1, st.Colour("gold_dark"));
            p.setBrush(g);
            p.drawEllipse(c, 11, 11);
            // The check mark is stroked in the tile set's ink with round caps and joins, over the
            // gold disc of radius 11.
            p.setPen(QPen(st.Colour("ink"), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({c + QPointF(-5, 0), c + QPointF(-1.5, 4), c + QPointF(5.5, -4)}));
        }
        if (hover) {
            p.setBrush(Qt::NoBrush);
            // A 3-wide glow stroke with a 1-wide white line on top gives the lit rim; the
            // half-pixel inset keeps the stroke on pixel centres.
            p.setPen(QPen(st.Colour("glow"), 3));
            p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            p.setPen(QPen(Qt::white, 1));
            p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        p.end();
        paint::PutFrame(sheet, fr, f, 0);
    }
    // The sheet is keyed before it is returned, so GenerateVariations unkeys it again before using
    // it as the legend source.
    return paint::Keyed(sheet, st.Key());
}

// The marker round the selected choice, 3 frames played 0, 1, 2, 1: a gilt ring that brightens.
QImage Marker(const Style& st) {
    const QSize size = places::kMarkerSize;
    const QPoint in = -places::kMarkerOffset;  // where the choice lies inside the marker
    QImage sheet = paint::Canvas(size.width() * 3, size.height());
    for (int f = 0; f < 3; ++f) {
        QImage fr = paint::Canvas(size.width(), size.height());
        QPainter p(&fr);
        paint::Setup(p);
        // The ring sits 4.5 outside the choice on every side, placed by the negated marker offset.
        const QRectF ring = QRectF(in, places::kPuzzleChoiceSize).adjusted(-4.5, -4.5, 4.5, 4.5);
        // The colour runs from lacquer at f = 0, through halfway at f = 1, to gold_light at f = 2.
        const QColor c = paint::Mix(st.Colour("lacquer"), st.Colour("gold_light"), f / 2.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 5.5));
        p.drawRoundedRect(ring, 6, 6);
        p.setPen(QPen(c, 3.5));
        p.drawRoundedRect(ring, 6, 6);
        // Four corner sparks that grow with the frame.
        p.setPen(QPen(paint::Lighter(c, 0.5), 1.5, Qt::SolidLine, Qt::RoundCap));
        // The sparks' half-length is 2, 3.5 and 5 for frames 0, 1 and 2; each corner gets a small
        // plus sign.
        const double s = 2 + f * 1.5;
        for (QPointF k : {ring.topLeft(), ring.topRight(), ring.bottomLeft(), ring.bottomRight()}) {
            p.drawLine(k + QPointF(-s, 0), k + QPointF(s, 0));
            p.drawLine(k + QPointF(0, -s), k + QPointF(0, s));
        }
        p.end();
        paint::PutFrame(sheet, fr, f, 0);
    }
    return paint::Keyed(sheet, st.Key());
}

// The border round the layout picture: 0 plain, 1 while the pointer is over it.
QImage LayoutBorder(const Style& st) {
    // The frame is 112 x 100 plus a 5-pixel margin on each side; the ring is inset 2.5, so the
    // 5-wide black stroke just reaches the frame's edge.
    const int w = 112 + 10, h = 100 + 10;
    QImage sheet = paint::Canvas(w * 2, h);
    for (int f = 0; f < 2; ++f) {
        QImage fr = paint::Canvas(w, h);
        QPainter p(&fr);
        paint::Setup(p);
        p.setBrush(Qt::NoBrush);
        const QRectF ring(2.5, 2.5, w - 5, h - 5);
        p.setPen(QPen(Qt::black, 5));
        p.drawRoundedRect(ring, 4, 4);
        // Frame 1 swaps gold for the glow colour and adds a white line down the middle of the
        // stroke.
        p.setPen(QPen(f ? st.Colour("glow") : st.Colour("gold"), 3));
        p.drawRoundedRect(ring, 4, 4);
        if (f) {
            p.setPen(QPen(Qt::white, 1));
            p.drawRoundedRect(ring, 4, 4);
        }
        p.end();
        paint::PutFrame(sheet, fr, f, 0);
    }
    return paint::Keyed(sheet, st.Key());
}

// ---- end of a puzzle ----

QImage PuzzleEnd(const Style& st, bool won) {
    const QSize size = places::kPuzzleEndSize;
    QImage img = panel::PlateCanvas(st, size.width(), size.height(), 20);
    QPainter p(&img);
    paint::Setup(p);
    // won picks the heading, its serif size (34 or 32) and the line beneath it.
    paint::ShadowedText(p, QRectF(0, 20, size.width(), 50), won ? "PUZZLE SOLVED!" : "NO MORE MOVES", st.Serif(won ? 34 : 32, true),
                        st.Colour("gold_light"), Qt::black, {2, 2});
    paint::ShadowedText(p, QRectF(0, 70, size.width(), 26),
                        won ? "On to the next puzzle?" : "Every puzzle can be solved. Try again?", st.Sans(16), st.Colour("text"),
                        Qt::black);
    // The buttons go 40 below the centre, 100 to each side: a groove under them.
    p.setPen(QPen(paint::WithAlpha(st.Colour("gold_dark"), 160), 1));
    // The groove runs at y 106.5 with a 40 margin on each side; the half pixel centres the 1-wide
    // pen on one pixel row.
    p.drawLine(QPointF(40, 106.5), QPointF(size.width() - 40, 106.5));
    p.end();
    return paint::Keyed(img, st.Key());
}

}  // namespace

void GenerateVariations(Assets& a) {
    const Style& st = a.style;
    Output& out = a.output;
    const QSize b = places::kMainButton;
    // The spare and zap buttons are disabled between uses (flags 2: up, pressed, disabled).
    out.Bmp("Pictures/buttons/spare.bmp", buttonart::Button(st, b.width(), b.height(), buttonart::Disabled(), "SPARE"));
    out.Bmp("Pictures/buttons/zap.bmp", buttonart::Button(st, b.width(), b.height(), buttonart::Disabled(),
                                                          [&st](QPainter& p, const QRectF& r, const QColor& ink) {
                                                              BoltSign(p, r, ink);
                                                              QFont f = st.Sans(14, true);
                                                              f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
                                                              p.setFont(f);
                                                              p.setPen(ink);
                                                              p.drawText(r.adjusted(16, 0, 0, 0), Qt::AlignCenter, "ZAP");
                                                          }));
    // The last argument, px in the loop, is smaller for longer labels: 10 for FLIP COLUMN, 11 for
    // EASY PICK and 13 for the others.
    out.Bmp("Pictures/buttons/colflip.bmp", buttonart::Button(st, b.width(), b.height(), buttonart::HoverDisabled(), "FLIP COLUMN", 10));
    for (const auto& [file, label, px] : {std::tuple{"flip_btn.bmp", "FLIP", 13}, {"easypick_btn.bmp", "EASY PICK", 11},
                                          {"clone_btn.bmp", "CLONE", 13}, {"swap_btn.bmp", "SWAP", 13}}) {
        out.Bmp(QString("Pictures/buttons/") + file, buttonart::Button(st, b.width(), b.height(), buttonart::HoverDisabled(), label, px));
    }
    // The lock sheet is written twice: once made opaque and once as a separate mask built from the
    // same sheet.
    const QImage lock = SpareLock(st);
    out.Bmp("Pictures/sparelock.bmp", paint::Opaque(lock));
    out.Mask("Pictures/sparelock_mask.bmp", lock);

    // Order matters: Choices needs a.tileSets[0], so GenerateTileSets must have run first, and
    // PuzzleScreen draws its legend from the finished choices; both inputs are keyed, so each is
    // unkeyed first.
    const QImage choices = Choices(st, boardart::Unkey(a.tileSets[0], st.Key()));
    out.Jpeg("Pictures/puzzle/puzzle.jpg", PuzzleScreen(st, boardart::Unkey(choices, st.Key())), 90);
    out.Bmp("Pictures/puzzle/animChoice.bmp", choices);
    out.Bmp("Pictures/puzzle/selected.bmp", Marker(st));
    out.Bmp("Pictures/puzzle/layout_border.bmp", LayoutBorder(st));
    const QSize pb = places::kPuzzleButtonSize;
    // The PLAY and EXIT buttons share the puzzle button size, the Hover flags and 15 as their last
    // argument.
    out.Bmp("Pictures/puzzle/play.bmp", buttonart::Button(st, pb.width(), pb.height(), buttonart::Hover(), "PLAY", 15));
    out.Bmp("Pictures/puzzle/Exit.bmp", buttonart::Button(st, pb.width(), pb.height(), buttonart::Hover(), "EXIT", 15));
    // The same function draws both end pictures; only won differs.
    out.Bmp("Pictures/puzzle/endgamewin.bmp", PuzzleEnd(st, true));
    out.Bmp("Pictures/puzzle/endgamelose.bmp", PuzzleEnd(st, false));
    const QSize eb = places::kPuzzleEndButtonSize;
    // The four end buttons share one size, the Hover flags and 13 as their last argument.
    for (const auto& [file, label] : {std::pair{"exit_dlg.bmp", "EXIT"}, {"nextlevel.bmp", "NEXT PUZZLE"},
                                      {"retry.bmp", "RETRY"}, {"skip.bmp", "SKIP"}}) {
        out.Bmp(QString("Pictures/puzzle/") + file, buttonart::Button(st, eb.width(), eb.height(), buttonart::Hover(), label, 13));
    }
}
