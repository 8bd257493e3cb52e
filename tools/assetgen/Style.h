// The visual language every generated picture shares: the named colours and the type faces of
// data/style.ini (see data/style.md), with the fonts loaded by file path from Debian's font packages.
#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>

class Style {
public:
    // Reads <dataDir>/style.ini and loads its fonts. Throws std::runtime_error on a missing file, font
    // or colour.
    explicit Style(const QString& dataDir);

    QColor Colour(const QString& name) const;
    // The colour keyed pictures use for "transparent": pixel (0, 0) of each of them.
    QColor Key() const { return key_; }

    // Faces by role, sized in pixels.
    QFont Sans(int px, bool bold = false) const;
    QFont Serif(int px, bool bold = false) const;
    QFont Mono(int px, bool bold = false) const;
    QFont Cjk(int px) const;

private:
    QFont Make(const QString& family, int px, bool bold) const;
    QMap<QString, QColor> colours_;
    QColor key_;
    QString sans_, serif_, mono_, cjk_;
};
