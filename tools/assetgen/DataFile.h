// The generator's reader for its own sources in data/: "[section]" headers, "key = value" lines,
// comments starting with ';' or '#'. Sections keep their file order. A missing key is an error that
// names the file, section and key.
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class DataFile {
public:
    struct Section {
        QString name;
        QMap<QString, QString> values;
    };

    // Throws std::runtime_error when the file cannot be read or a line is not understood.
    explicit DataFile(const QString& path);

    const QList<Section>& Sections() const { return sections_; }
    const Section& Get(const QString& section) const;

    QString Text(const Section& s, const QString& key) const;
    QString Text(const Section& s, const QString& key, const QString& fallback) const;
    double Number(const Section& s, const QString& key) const;
    double Number(const Section& s, const QString& key, double fallback) const;
    QColor Colour(const Section& s, const QString& key) const;
    QList<QColor> Colours(const Section& s, const QString& key) const;
    const QString& Path() const { return path_; }

private:
    [[noreturn]] void Fail(const Section& s, const QString& key, const QString& why) const;
    QString path_;
    QList<Section> sections_;
};

// "#rrggbb"; throws on anything else.
QColor ParseColour(const QString& text);
