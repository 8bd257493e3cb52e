// The options screen: its panel "Options\options.jpg" (the intro's panel with the labels and the
// volume slider's groove), the sound and music switches (two frames: on, off), the volume arrow, and
// the six buttons (two of them, the deal buttons, shown only over a game).
#include <QPainter>
#include <QPainterPath>

#include "Generators.h"
#include "Paint.h"
#include "PanelArt.h"
#include "Places.h"

namespace {

// Converts screen coordinates to panel pixels by subtracting the panel's screen origin.
QPoint Local(QPoint screen) { return screen - places::kIntroAt; }

// Where the volume arrow's tip points: the game's volume groove, in panel pixels.
QRectF Groove() {
    return QRectF(places::kSliderLeft - places::kIntroAt.x(), places::kSliderTrackY - places::kIntroAt.y(),
                  places::kSliderRight - places::kSliderLeft, places::kSliderTrackHeight);
}

// A speaker body left of c, with `waves` arcs to its right, each 4 px wider than the last. Zero
// waves draws the quiet speaker.
void Speaker(QPainter& p, QPointF c, const QColor& ink, int waves) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({c + QPointF(-7, -3), c + QPointF(-3, -3), c + QPointF(2, -8), c + QPointF(2, 8),
                             c + QPointF(-3, 3), c + QPointF(-7, 3)}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int w = 0; w < waves; ++w) {
        const double r = 5 + 4 * w;
        // Qt arc angles are in sixteenths of a degree: each arc starts at -45° and spans 90°, so
        // it opens to the right.
        p.drawArc(QRectF(c.x() + 1 - r, c.y() - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
    p.restore();
}

// Two beamed eighth notes: heads, stems, then a thicker beam joining the stem tops.
void Note(QPainter& p, QPointF c, const QColor& ink) {
    p.save();
    p.setPen(QPen(ink, 1.8));
    p.setBrush(ink);
    p.drawEllipse(c + QPointF(-4, 5), 3.6, 2.8);
    p.drawEllipse(c + QPointF(5, 3), 3.6, 2.8);
    p.drawLine(c + QPointF(-0.6, 5), c + QPointF(-0.6, -7));
    p.drawLine(c + QPointF(8.4, 3), c + QPointF(8.4, -9));
    p.setPen(QPen(ink, 3));
    p.drawLine(c + QPointF(-0.6, -7), c + QPointF(8.4, -9));
    p.restore();
}

QImage OptionsPanel(const Style& st) {
    QImage img = panel::ScreenPanel(st, "OPTIONS", "SOUND, MUSIC AND THE LOOK OF THE BOARD", 402, 16);
    QPainter p(&img);
    paint::Setup(p);
    const QColor label = st.Colour("text");
    QFont f = st.Sans(13, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    p.setFont(f);
    // A right-aligned label ending 14 px before the switches. A black copy is drawn 1 px down and
    // right first, as its shadow.
    auto left = [&](int screenY, int height, const QString& text) {
        const QRectF box(24, screenY - places::kIntroAt.y(), Local(places::kSoundSwitchAt).x() - 24 - 14, height);
        p.setPen(Qt::black);
        p.drawText(box.translated(1, 1), Qt::AlignRight | Qt::AlignVCenter, text);
        p.setPen(label);
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
    };
    left(places::kSoundSwitchAt.y(), places::kSwitchSize.height(), "SOUND EFFECTS");
    left(places::kMusicSwitchAt.y(), places::kSwitchSize.height(), "MUSIC");
    // The volume: a label, the groove with a scale, a quiet and a loud speaker at its ends.
    const QRectF groove = Groove();
    // The box ends 34 px left of the groove, leaving room for the quiet speaker drawn 20 px left
    // of the groove.
    const QRectF labelBox(24, groove.top() - 8, groove.left() - 24 - 34, groove.height() + 16);
    p.setPen(Qt::black);
    p.drawText(labelBox.translated(1, 1), Qt::AlignRight | Qt::AlignVCenter, "VOLUME");
    p.setPen(label);
    p.drawText(labelBox, Qt::AlignRight | Qt::AlignVCenter, "VOLUME");
    Speaker(p, QPointF(groove.left() - 20, groove.center().y()), st.Colour("text_dim"), 0);
    Speaker(p, QPointF(groove.right() + 16, groove.center().y()), st.Colour("text_dim"), 2);
    // The well is 5 px shorter than the groove at top and bottom.
    panel::Well(p, st, groove.adjusted(0, 5, 0, -5), 4);
    // Rising wedge inside the groove: louder to the right.
    QLinearGradient g(groove.topLeft(), groove.topRight());
    g.setColorAt(0, paint::WithAlpha(st.Colour("jade"), 120));
    g.setColorAt(1, st.Colour("glow"));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // A wedge that rises from a point at the left to 5 px tall at the right, echoing louder to the
    // right.
    p.drawPolygon(QPolygonF({QPointF(groove.left() + 3, groove.center().y() + 2), QPointF(groove.right() - 3, groove.center().y() - 3),
                             QPointF(groove.right() - 3, groove.center().y() + 2)}));
    p.setPen(QPen(st.Colour("gold_dark"), 1));
    // Eleven ticks at tenths of the groove width. Ticks 0, 5 and 10 are 7 px long; the rest are 4
    // px.
    for (int k = 0; k <= 10; ++k) {
        const double x = groove.left() + k * groove.width() / 10;
        p.drawLine(QPointF(x, groove.bottom() + 1), QPointF(x, groove.bottom() + (k % 5 ? 4 : 7)));
    }
    return img;
}

// A switch: a round lamp with the sign of what it switches, and a sliding pill showing ON or OFF.
QImage Switch(const Style& st, const QImage& shown, QPoint at, bool music) {
    const QSize size = places::kSwitchSize;
    // Two frames stacked vertically: frame 0 is on and frame 1 is off.
    QImage sheet(size.width(), size.height() * 2, QImage::Format_RGB32);
    for (int f = 0; f < 2; ++f) {
        const bool on = f == 0;
        // Each frame starts from the panel's own pixels at the switch's place, so the frame blends
        // into the panel around it.
        QImage fr = shown.copy(QRect(Local(at), size));
        QPainter p(&fr);
        paint::Setup(p);
        const QPointF lamp(17, size.height() / 2.0);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(st.Colour("gold_dark"));
        p.drawEllipse(lamp, 15, 15);
        QRadialGradient glass(lamp - QPointF(3, 4), 14);
        glass.setColorAt(0, on ? paint::Lighter(st.Colour("glow"), 0.5) : st.Colour("panel_light"));
        glass.setColorAt(1, on ? st.Colour("jade") : st.Colour("panel_dark"));
        p.setBrush(glass);
        p.drawEllipse(lamp, 12.5, 12.5);
        const QColor ink = on ? Qt::white : st.Colour("text_dim");
        if (music) Note(p, lamp + QPointF(-2, 0), ink);
        else Speaker(p, lamp + QPointF(1, 0), ink, on ? 2 : 0);
        // The off frame gets a diagonal strike across the lamp.
        if (!on) {
            p.setPen(QPen(st.Colour("lacquer"), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(lamp + QPointF(-8, 8), lamp + QPointF(8, -8));
        }
        // The pill.
        const QRectF pill(38, 5, size.width() - 40, size.height() - 10);
        QLinearGradient g(pill.topLeft(), pill.bottomLeft());
        g.setColorAt(0, on ? paint::Mix(st.Colour("jade"), Qt::white, 0.1) : st.Colour("button_disabled"));
        g.setColorAt(1, on ? paint::Darker(st.Colour("jade"), 0.35) : paint::Darker(st.Colour("button_disabled"), 0.4));
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(g);
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        // The knob rests at the right end when on and at the left end when off; the label fills
        // the side opposite the knob.
        const double knobX = on ? pill.right() - pill.height() / 2 : pill.left() + pill.height() / 2;
        const QPointF knob(knobX, pill.center().y());
        QRadialGradient k(knob - QPointF(2, 3), pill.height() / 2);
        k.setColorAt(0, st.Colour("gold_light"));
        k.setColorAt(1, st.Colour("gold_dark"));
        p.setBrush(k);
        p.drawEllipse(knob, pill.height() / 2 - 1, pill.height() / 2 - 1);
        const QRectF text = on ? QRectF(pill.left() + 4, pill.top(), pill.width() - pill.height() - 4, pill.height())
                               : QRectF(pill.left() + pill.height(), pill.top(), pill.width() - pill.height() - 4, pill.height());
        QFont font = st.Sans(11, true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        paint::ShadowedText(p, text, on ? "ON" : "OFF", font, on ? Qt::white : st.Colour("text_dim"), Qt::black);
        p.end();
        paint::PutFrame(sheet, fr, 0, f);
    }
    return sheet;
}

// The volume arrow: a gilt pointer whose tip rests in the groove.
QImage VolumeArrow(const Style& st) {
    const QSize size = places::kSliderArrowSize;
    QImage art = paint::Canvas(size.width(), size.height());
    QPainter p(&art);
    paint::Setup(p);
    const double w = size.width(), h = size.height();
    QPainterPath shape;
    shape.moveTo(2.5, 1.5);
    shape.lineTo(w - 2.5, 1.5);
    shape.lineTo(w - 1.5, h * 0.55);
    shape.lineTo(w / 2, h - 1);
    shape.lineTo(1.5, h * 0.55);
    shape.closeSubpath();
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, st.Colour("gold_light"));
    g.setColorAt(0.5, st.Colour("gold"));
    g.setColorAt(1, st.Colour("gold_dark"));
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(g);
    p.drawPath(shape);
    p.setPen(QPen(st.Colour("gold_dark"), 1));
    // Three grooved lines across the pointer's body.
    for (double y : {6.0, 9.5, 13.0}) p.drawLine(QPointF(4.5, y), QPointF(w - 4.5, y));
    p.end();
    return paint::Keyed(art, st.Key());
}

}  // namespace

// Order matters: each picture read back with Picture must have been written earlier in the run, or
// Picture throws.
void GenerateOptions(Assets& a) {
    const Style& st = a.style;
    Output& out = a.output;
    out.Jpeg("Pictures/options/options.jpg", OptionsPanel(st), 92);
    // Output::Jpeg stores the decoded JPEG, so the switches and buttons are drawn over the same
    // compressed pixels the game will show.
    const QImage& shown = out.Picture("Pictures/options/options.jpg");
    out.Jpeg("Pictures/options/animSoundOnOff.jpg", Switch(st, shown, places::kSoundSwitchAt, false), 94);
    out.Jpeg("Pictures/options/animMusicOnOff.jpg", Switch(st, shown, places::kMusicSwitchAt, true), 94);
    out.Bmp("Pictures/options/volumeSlider.bmp", VolumeArrow(st));
    // Every button gets the same hover looks, each passed to panel::ButtonOver with its own label.
    const QList<buttonart::Look> looks = buttonart::Hover();
    auto button = [&](const QString& name, QPoint at, QSize size, const QString& label, int px = 13) {
        out.Jpeg("Pictures/options/" + name, panel::ButtonOver(st, shown, Local(at), size.width(), size.height(), looks, label, px), 94);
    };
    button("selectTileSet_btn.jpg", places::kTileSetAt, places::kTileSetSize, "CHANGE TILE SET");
    button("selectLayout_btn.jpg", places::kLayoutAt, places::kLayoutSize, "CHANGE LAYOUT");
    button("selectBackground_btn.jpg", places::kBackgroundAt, places::kBackgroundSize, "CHANGE BACKGROUND");
    // A step smaller: the right column is narrower than the middle one.
    button("replayDeal_btn.jpg", places::kReplayDealAt, places::kReplayDealSize, "REPLAY DEAL", 12);
    button("dealNumber_btn.jpg", places::kDealNumberAt, places::kDealNumberSize, "CHOOSE DEAL", 12);
    // The back button stands a little left of the panel, over the screen background there.
    QImage screen = out.Picture("Pictures/rock.jpg").convertToFormat(QImage::Format_RGB32);
    QPainter(&screen).drawImage(places::kIntroAt, shown);
    out.Jpeg("Pictures/options/back_btn.jpg", panel::ButtonOver(st, screen, places::kBackAt, places::kBackSize.width(),
                                                               places::kBackSize.height(), looks, "BACK", 13), 94);
}
