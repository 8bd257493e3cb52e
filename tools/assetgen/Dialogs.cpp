// The dialogs over the game screen: statistics ("stats\"), load game ("loadgame\") and the time
// challenge's difficulty dialog with its time-out picture ("time\").
// Index:
//   Stats        stats.bmp, entername.bmp, ok_btn.bmp
//   LoadGame     dialog.png, listbox_highlight.bmp, load_btn.bmp, cancel_btn.bmp
//   Time         dialog.bmp, the difficulty and play buttons, bigtime.bmp, anim_checkbox.bmp,
//                endgametimeout.bmp
#include <QPainter>
#include <QtMath>

#include <cmath>

#include "Generators.h"
#include "Paint.h"
#include "PanelArt.h"
#include "Places.h"

namespace {

using buttonart::Look;

// ---- statistics ----

// The picture the summary and the best-times list are printed on (in the status font, light green):
// the text box (w - 60) x 120 from 60 pixels down, the list 170 pixels high right under it, the
// return button at the bottom.
QImage Stats(const Style& st) {
    const QSize size = places::kStatsSize;
    QImage img = panel::PlateCanvas(st, size.width(), size.height(), 18);
    QPainter p(&img);
    paint::Setup(p);
    panel::Title(p, st, QRectF(0, 12, size.width(), 44), "STATISTICS", 30);
    const QRectF text(30, 60, size.width() - 60, 120);
    const QRectF list(30, 180, size.width() - 60, 170);
    panel::Well(p, st, text.adjusted(-6, -2, 6, 0), 6);
    panel::Well(p, st, list.adjusted(-6, 2, 6, 2), 6);
    // Faint rules under the eight rows of the list (20 pixels each from 5 inside).
    p.setPen(QPen(paint::WithAlpha(st.Colour("gold_dark"), 90), 1));
    for (int row = 1; row < 8; ++row) {
        const double y = list.top() + 5 + row * 20 - 0.5;
        p.drawLine(QPointF(list.left() + 4, y), QPointF(list.right() - 4, y));
    }
    p.end();
    return paint::Keyed(img, st.Key());
}

// The name entry over the statistics: a title, the field the game's entry control fills at (30, 54),
// and room for its OK button in the lower right.
QImage EnterName(const Style& st) {
    const QSize size = places::kEnterNameSize;
    QImage img = panel::PlateCanvas(st, size.width(), size.height(), 14);
    QPainter p(&img);
    paint::Setup(p);
    QFont f = st.Serif(19, true);
    paint::ShadowedText(p, QRectF(0, 12, size.width(), 26), "A NEW BEST TIME!", f, st.Colour("gold_light"), Qt::black, {2, 2});
    panel::Caption(p, st, QRectF(0, 34, size.width(), 16), "ENTER YOUR NAME", 11, st.Colour("text"));
    panel::Well(p, st, QRectF(30, 54, 296, 25).adjusted(-3, -3, 3, 3), 4);
    QFont small = st.Sans(10, true);
    p.setFont(small);
    p.setPen(st.Colour("text_dim"));
    p.drawText(QRectF(30, 90, 220, 40), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               "UP TO 20 LETTERS.\nPRESS ENTER OR OK TO KEEP IT.");
    p.end();
    return paint::Keyed(img, st.Key());
}

// ---- load game ----

QImage LoadDialog(const Style& st) {
    const QSize size = places::kLoadDialogSize;
    QImage img = paint::Canvas(size.width(), size.height());
    QPainter p(&img);
    paint::Setup(p);
    panel::Plate(p, st, QRectF(0, 0, size.width(), size.height()), 12);
    panel::Title(p, st, QRectF(0, 12, size.width(), 40), "LOAD A SAVED GAME", 24);
    // The list: 330 x 210, centred and 5 pixels up.
    const QRectF list((size.width() - 330) / 2.0, (size.height() - 210) / 2.0 - 5, 330, 210);
    panel::Well(p, st, list.adjusted(-4, -4, 4, 4), 5);
    p.fillRect(list, Qt::black);  // the list paints its own black background over this
    QFont small = st.Sans(10, true);
    p.setFont(small);
    p.setPen(st.Colour("text_dim"));
    p.drawText(QRectF(list.left(), list.bottom() + 8, 240, 36), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               "OLDEST FIRST. THE TEN NEWEST\nSAVES OF THIS GAME ARE KEPT.");
    p.end();
    // A PNG without alpha: the corners outside the plate take the plate's edge colour.
    return paint::Flatten(img, st.Colour("panel_dark"));
}

QImage ListHighlight(const Style& st) {
    const QSize size = places::kListHighlightSize;
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, paint::Lighter(st.Colour("jade"), 0.15));
    g.setColorAt(1, paint::Darker(st.Colour("jade"), 0.3));
    p.fillRect(img.rect(), g);
    p.fillRect(QRect(0, 0, size.width(), 1), st.Colour("glow"));
    p.fillRect(QRect(0, size.height() - 1, size.width(), 1), paint::Darker(st.Colour("jade"), 0.6));
    return img;
}

// ---- time challenge ----

QImage TimeDialog(const Style& st) {
    const QSize size = places::kTimeDialogSize;
    QImage img = panel::PlateCanvas(st, size.width(), size.height(), 18);
    QPainter p(&img);
    paint::Setup(p);
    panel::Title(p, st, QRectF(0, 12, size.width(), 34), "TIME CHALLENGE", 24);
    panel::Caption(p, st, QRectF(0, 42, size.width(), 18), "CHOOSE YOUR PACE", 11, st.Colour("text"));
    // Behind the big clock and the play button: a well for the clock.
    const QPoint d = places::kTimeDialogAt;
    const QRectF clock(QRectF(QRect(places::kBigClockAt - d, places::kBigClockSize)));
    panel::Well(p, st, clock.adjusted(-4, -4, 4, 4), 6);
    // What the difficulties mean, under the buttons.
    QFont small = st.Sans(10, true);
    p.setFont(small);
    p.setPen(st.Colour("text_dim"));
    const QRectF note(places::kEasyAt.x() - d.x(), places::kHardAt.y() - d.y() + places::kDifficultySize.height() + 10,
                      size.width() - 2 * (places::kEasyAt.x() - d.x()), 40);
    p.drawText(note, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               "EVERY PAIR YOU MATCH ADDS TIME.\nEASY +10 S   MEDIUM +5 S   HARD +2 S");
    // The check box's label, to its left.
    const QRectF box(QRect(places::kCheckBoxAt - d, places::kCheckBoxSize));
    QFont f = st.Sans(11, true);
    p.setFont(f);
    p.setPen(st.Colour("text"));
    p.drawText(QRectF(24, box.top() - 3, box.left() - 24 - 8, box.height() + 6), Qt::AlignRight | Qt::AlignVCenter,
               "SHOW BEFORE EVERY GAME");
    p.end();
    return paint::Keyed(img, st.Key());
}

// Frame 0 while the setting is on (ticked), 1 while off.
QImage CheckBox(const Style& st) {
    const QSize size = places::kCheckBoxSize;
    QImage sheet = paint::Canvas(size.width() * 2, size.height());
    for (int f = 0; f < 2; ++f) {
        QImage fr = paint::Canvas(size.width(), size.height());
        QPainter p(&fr);
        paint::Setup(p);
        const QRectF r(1.5, 1.5, size.width() - 3, size.height() - 3);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(250, 244, 228));
        g.setColorAt(1, st.Colour("paper_dark"));
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(g);
        p.drawRoundedRect(r, 3, 3);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(st.Colour("gold_dark"), 1));
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 2, 2);
        if (f == 0) {
            p.setPen(QPen(st.Colour("jade"), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(5.5, 11), QPointF(9.5, 15.5), QPointF(17, 6)}));
        }
        p.end();
        paint::PutFrame(sheet, fr, f, 0);
    }
    return paint::Keyed(sheet, st.Key());
}

// Frame by difficulty: 0 hard (20 s), 1 medium (45 s), 2 easy (60 s): a clock with the starting time
// shaded, and the time and the bonus per pair under it.
QImage BigTime(const Style& st) {
    const QSize size = places::kBigClockSize;
    const int seconds[3] = {20, 45, 60};
    const int bonus[3] = {2, 5, 10};
    QImage sheet = paint::Canvas(size.width() * 3, size.height());
    for (int f = 0; f < 3; ++f) {
        QImage fr = paint::Canvas(size.width(), size.height());
        QPainter p(&fr);
        paint::Setup(p);
        panel::Well(p, st, QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6);
        const QPointF c(28, size.height() / 2.0);
        const double r = 22;
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(st.Colour("gold"));
        p.drawEllipse(c, r + 3, r + 3);
        p.setBrush(QColor(250, 244, 228));
        p.drawEllipse(c, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(paint::WithAlpha(f == 0 ? st.Colour("lacquer") : f == 1 ? st.Colour("gold") : st.Colour("jade"), 200));
        p.drawPie(QRectF(c.x() - r + 2, c.y() - r + 2, 2 * r - 4, 2 * r - 4), 90 * 16, -seconds[f] * 6 * 16);
        p.setPen(QPen(st.Colour("ink"), 1));
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6;
            p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * (r - 1), c + QPointF(std::sin(a), -std::cos(a)) * (r - (k % 3 ? 3 : 6)));
        }
        p.setPen(QPen(st.Colour("ink"), 2, Qt::SolidLine, Qt::RoundCap));
        const double a = seconds[f] * M_PI / 30;
        p.drawLine(c, c + QPointF(std::sin(a), -std::cos(a)) * (r - 4));
        p.setBrush(st.Colour("ink"));
        p.drawEllipse(c, 2, 2);
        const QRectF text(56, 8, size.width() - 60, size.height() - 16);
        QFont big = st.Sans(20, true);
        paint::ShadowedText(p, QRectF(text.left(), text.top(), text.width(), 30), QString("%1s").arg(seconds[f]), big,
                            st.Colour("gold_light"), Qt::black);
        QFont small = st.Sans(11, true);
        paint::ShadowedText(p, QRectF(text.left(), text.top() + 30, text.width(), 20), QString("+%1").arg(bonus[f]), small,
                            st.Colour("text"), Qt::black);
        p.end();
        paint::PutFrame(sheet, fr, f, 0);
    }
    return paint::Keyed(sheet, st.Key());
}

QImage TimeOut(const Style& st) {
    const int w = 390, h = 220;
    QImage img = panel::PlateCanvas(st, w, h, 20);
    QPainter p(&img);
    paint::Setup(p);
    paint::ShadowedText(p, QRectF(0, 38, w, 60), "TIME IS UP", st.Serif(38, true), st.Colour("gold_light"), Qt::black, {2, 2});
    paint::ShadowedText(p, QRectF(0, 104, w, 30), "The clock beat you this time.", st.Sans(17), st.Colour("text"), Qt::black);
    // An hourglass run out.
    const QPointF c(w / 2.0, 168);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(st.Colour("gold"));
    p.drawRect(QRectF(c.x() - 16, c.y() - 24, 32, 5));
    p.drawRect(QRectF(c.x() - 16, c.y() + 19, 32, 5));
    p.setBrush(QColor(235, 240, 240, 230));
    p.drawPolygon(QPolygonF({c + QPointF(-12, -19), c + QPointF(12, -19), c + QPointF(2, 0), c + QPointF(12, 19),
                             c + QPointF(-12, 19), c + QPointF(-2, 0)}));
    p.setPen(Qt::NoPen);
    p.setBrush(st.Colour("gold_dark"));
    p.drawPolygon(QPolygonF({c + QPointF(-11, 18), c + QPointF(11, 18), c + QPointF(0, 7)}));
    p.end();
    return paint::Keyed(img, st.Key());
}

}  // namespace

void GenerateDialogs(Assets& a) {
    const Style& st = a.style;
    Output& out = a.output;
    out.Bmp("Pictures/stats/stats.bmp", Stats(st));
    out.Bmp("Pictures/stats/entername.bmp", EnterName(st));
    out.Bmp("Pictures/stats/ok_btn.bmp", buttonart::Button(st, places::kStatsOkSize.width(), places::kStatsOkSize.height(),
                                                           buttonart::Hover(), "OK", 15));

    out.Png("Pictures/loadgame/dialog.png", LoadDialog(st));
    out.Bmp("Pictures/loadgame/listbox_highlight.bmp", ListHighlight(st));
    out.Bmp("Pictures/loadgame/load_btn.bmp", buttonart::Button(st, places::kLoadButtonSize.width(), places::kLoadButtonSize.height(),
                                                                buttonart::Hover(), "LOAD", 13));
    out.Bmp("Pictures/loadgame/cancel_btn.bmp", buttonart::Button(st, places::kLoadButtonSize.width(), places::kLoadButtonSize.height(),
                                                                  buttonart::Hover(), "CANCEL", 12));

    out.Bmp("Pictures/time/dialog.bmp", TimeDialog(st));
    // The difficulty buttons are toggles (flags 4): released, held down, and the two looks under the
    // pointer, which the game does not ask for (no hover flag) and which repeat the first two.
    const QList<buttonart::Frame> held = {
        {Look::Up, false}, {Look::Pressed, true}, {Look::Up, false}, {Look::Pressed, true}};
    const QSize d = places::kDifficultySize;
    for (const auto& [file, label] : {std::pair{"easy_btn.bmp", "EASY"}, {"medium_btn.bmp", "MEDIUM"}, {"hard_btn.bmp", "HARD"}}) {
        out.Bmp(QString("Pictures/time/") + file, paint::Keyed(buttonart::Art(st, d.width(), d.height(), held, label, 14), st.Key()));
    }
    out.Bmp("Pictures/time/play_btn.bmp", buttonart::Button(st, places::kPlaySize.width(), places::kPlaySize.height(),
                                                            buttonart::Hover(), "PLAY", 16));
    out.Bmp("Pictures/time/bigtime.bmp", BigTime(st));
    out.Bmp("Pictures/time/anim_checkbox.bmp", CheckBox(st));
    out.Bmp("Pictures/time/endgametimeout.bmp", TimeOut(st));
}
