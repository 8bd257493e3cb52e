// Draws buttons in the house style.
#include "ButtonArt.h"

#include "Paint.h"

namespace buttonart {

QList<Look> Hover() { return {Look::Up, Look::Pressed, Look::Hover}; }
QList<Look> HoverDisabled() { return {Look::Up, Look::Pressed, Look::Hover, Look::Disabled}; }
QList<Look> Disabled() { return {Look::Up, Look::Pressed, Look::Disabled}; }

QList<Frame> Frames(const QList<Look>& looks) {
    QList<Frame> out;
    for (Look l : looks) out.append({l, false});
    return out;
}

QColor LabelColour(const Style& st, Look look) {
    return look == Look::Disabled ? st.Colour("text_dim") : look == Look::Hover ? st.Colour("gold_light") : st.Colour("text");
}

void Plate(QPainter& p, const Style& st, const QRectF& r, Look look, bool lit) {
    const double radius = std::min(8.0, r.height() / 4);
    QColor top, bottom, rim;
    switch (look) {
    case Look::Up:
        top = st.Colour("button_top"), bottom = st.Colour("button_bottom"), rim = st.Colour("gold");
        break;
    case Look::Pressed:
        top = st.Colour("button_pressed_top"), bottom = st.Colour("button_pressed_bottom"), rim = st.Colour("gold_dark");
        break;
    case Look::Hover:
        top = st.Colour("button_hover_top"), bottom = st.Colour("button_hover_bottom"), rim = st.Colour("gold_light");
        break;
    case Look::Disabled:
        top = paint::Lighter(st.Colour("button_disabled"), 0.1), bottom = paint::Darker(st.Colour("button_disabled"), 0.3);
        rim = paint::Darker(st.Colour("button_disabled"), 0.1);
        break;
    }
    if (lit) {
        top = paint::Mix(top, st.Colour("lacquer"), 0.6);
        bottom = paint::Mix(bottom, st.Colour("lacquer"), 0.6);
    }
    QRectF outer = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(outer.topLeft(), outer.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.save();
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(g);
    p.drawRoundedRect(outer, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rim, 1.5));
    p.drawRoundedRect(outer.adjusted(2, 2, -2, -2), radius - 1.5, radius - 1.5);
    if (look != Look::Pressed && look != Look::Disabled) {
        // The lacquer's shine along the top.
        p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
        p.drawLine(QPointF(outer.left() + radius, outer.top() + 4.5), QPointF(outer.right() - radius, outer.top() + 4.5));
    }
    p.restore();
}

namespace {

using Content = std::function<void(QPainter&, const QRectF&, Look)>;

QImage Sheet(const Style& st, int w, int h, const QList<Frame>& frames, const Content& content) {
    QImage sheet = paint::Canvas(w, h * frames.size());
    for (int i = 0; i < frames.size(); ++i) {
        QImage fr = paint::Canvas(w, h);
        QPainter p(&fr);
        paint::Setup(p);
        Plate(p, st, QRectF(0, 0, w, h), frames[i].look, frames[i].lit);
        QRectF inner = QRectF(0, 0, w, h).adjusted(4, 4, -4, -4);
        if (frames[i].look == Look::Pressed) inner.translate(1, 1);
        content(p, inner, frames[i].look);
        p.end();
        paint::PutFrame(sheet, fr, 0, i);
    }
    return sheet;
}

QImage Frames(const Style& st, int w, int h, const QList<Look>& looks, const Content& content, bool litFromSecond = false) {
    QList<Frame> frames;
    for (int i = 0; i < looks.size(); ++i) frames.append({looks[i], litFromSecond && (i % 2 == 1)});
    return paint::Keyed(Sheet(st, w, h, frames, content), st.Key());
}

Content LabelContent(const Style& st, const QString& label, int px) {
    return [&st, label, px](QPainter& p, const QRectF& inner, Look look) {
        QFont f = st.Sans(px, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        paint::ShadowedText(p, inner, label, f, LabelColour(st, look), Qt::black);
    };
}

Content SignContent(const Style& st, const Sign& sign) {
    return [&st, sign](QPainter& p, const QRectF& inner, Look look) {
        p.save();
        p.translate(1, 1);
        sign(p, inner, QColor(0, 0, 0, 200));
        p.restore();
        sign(p, inner, LabelColour(st, look));
    };
}

}  // namespace

QImage Button(const Style& st, int w, int h, const QList<Look>& looks, const QString& label, int px) {
    return Frames(st, w, h, looks, LabelContent(st, label, px));
}

QImage Button(const Style& st, int w, int h, const QList<Look>& looks, const Sign& sign) {
    return Frames(st, w, h, looks, SignContent(st, sign));
}

QImage Art(const Style& st, int w, int h, const QList<Frame>& frames, const QString& label, int px) {
    return Sheet(st, w, h, frames, LabelContent(st, label, px));
}

QImage Art(const Style& st, int w, int h, const QList<Frame>& frames, const Sign& sign) {
    return Sheet(st, w, h, frames, SignContent(st, sign));
}

QImage Toggle(const Style& st, int w, int h, const QString& label, int px) {
    QList<Look> looks = {Look::Up, Look::Pressed, Look::Hover, Look::Hover};
    return Frames(
        st, w, h, looks,
        [&](QPainter& p, const QRectF& inner, Look look) {
            QFont f = st.Sans(px, true);
            paint::ShadowedText(p, inner, label, f, LabelColour(st, look), Qt::black);
        },
        true);
}

}  // namespace buttonart
