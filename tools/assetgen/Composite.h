// Whole screens put together from the generated pictures the way the game draws them: for the contact
// sheets (to judge the art in place) and for the pictures of the instruction pages.
#pragma once

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>
#include <set>

#include "Generators.h"

namespace composite {

// Prints with "font\mono.bmp" by the kernel's glyph rules: glyphs are runs of columns that are not
// fully transparent; the space is the run of empty columns after the glyph before it.
class MonoText {
public:
    explicit MonoText(const QImage& mask);
    void Print(QPainter& p, int x, int y, const QString& text, const QColor& colour) const;
    // The status counters: black 2 pixels lower right, then white.
    void Shadowed(QPainter& p, int x, int y, const QString& text) const;
    // The kernel's word wrap (each word drawn with a space in front), as the message line uses it.
    void Wrap(QPainter& p, const QRect& box, const QString& text, const QColor& colour) const;
    int Width(const QString& text) const;
    int Height() const { return mask_.height(); }

private:
    QImage mask_;
    QMap<QChar, QRect> glyphs_;
};

// Frame `index` of a picture of cols x rows frames.
QImage Frame(const QImage& sheet, int cols, int rows, int index);
// A generated keyed picture with its key made transparent.
QImage Unkeyed(const Assets& a, const QString& name);

// A game in progress: layout, tile set and background by index, a random deal from `seed`.
struct Game {
    int layout = 0, tileSet = 0, background = 0;
    uint64_t seed = 1;
    int removed = 0;        // pairs already taken off (the last ones drawn)
    bool memory = false;    // faces hidden
    QString column = "classic";  // which buttons: classic, medium, tools, spares, zapper, flipper, time, puzzle
    QString third = {};     // the third status counter's text
};
QImage GameScreen(const Assets& a, const Game& g);

// The intro on page 0..2, the pointer over `hover` (or -1), a message in the message line.
QImage IntroScreen(const Assets& a, int page, int hover, const QString& message, bool banner);
QImage OptionsScreen(const Assets& a, bool sound, bool music, int volume, const QString& message);
QImage StatsScreen(const Assets& a, bool nameEntry);
QImage LoadGameScreen(const Assets& a);
QImage TimeDialogScreen(const Assets& a, int difficulty);
QImage TimeOutScreen(const Assets& a);
QImage PuzzleSelectScreen(const Assets& a, int layout, int selected, const std::set<int>& solved, int hover);
QImage PuzzleEndScreen(const Assets& a, bool won);
// Needs the instruction pages: run after GenerateInstructions.
QImage InstructionsScreen(const Assets& a, int page, bool first, bool last);

}  // namespace composite
