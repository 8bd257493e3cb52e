// Reads the generator's data files.
#include "DataFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <stdexcept>

DataFile::DataFile(const QString& path) : path_(path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw std::runtime_error(("cannot read " + path).toStdString());
    }
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            sections_.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        int eq = line.indexOf('=');
        if (eq < 0 || sections_.isEmpty()) {
            throw std::runtime_error(QString("%1:%2: not a \"key = value\" line inside a section")
                                         .arg(path)
                                         .arg(lineNo)
                                         .toStdString());
        }
        QString value = line.mid(eq + 1);
        // A ';' after the value starts a comment.
        int semi = value.indexOf(';');
        if (semi >= 0) value = value.left(semi);
        sections_.last().values.insert(line.left(eq).trimmed(), value.trimmed());
    }
}

const DataFile::Section& DataFile::Get(const QString& section) const {
    for (const Section& s : sections_) {
        if (s.name == section) return s;
    }
    throw std::runtime_error(QString("%1: no section [%2]").arg(path_, section).toStdString());
}

void DataFile::Fail(const Section& s, const QString& key, const QString& why) const {
    throw std::runtime_error(QString("%1: [%2] %3: %4").arg(path_, s.name, key, why).toStdString());
}

QString DataFile::Text(const Section& s, const QString& key) const {
    auto it = s.values.find(key);
    if (it == s.values.end()) Fail(s, key, "missing");
    return *it;
}

QString DataFile::Text(const Section& s, const QString& key, const QString& fallback) const {
    return s.values.value(key, fallback);
}

double DataFile::Number(const Section& s, const QString& key) const {
    bool ok = false;
    double v = Text(s, key).toDouble(&ok);
    if (!ok) Fail(s, key, "not a number");
    return v;
}

double DataFile::Number(const Section& s, const QString& key, double fallback) const {
    if (!s.values.contains(key)) return fallback;
    return Number(s, key);
}

QColor ParseColour(const QString& text) {
    static const QRegularExpression re("^#[0-9a-fA-F]{6}$");
    if (!re.match(text).hasMatch()) throw std::runtime_error(("not a colour: " + text).toStdString());
    return QColor(text);
}

QColor DataFile::Colour(const Section& s, const QString& key) const {
    try {
        return ParseColour(Text(s, key));
    } catch (const std::runtime_error& e) {
        Fail(s, key, e.what());
    }
}

QList<QColor> DataFile::Colours(const Section& s, const QString& key) const {
    QList<QColor> out;
    try {
        for (const QString& part : Text(s, key).split(',', Qt::SkipEmptyParts)) out.append(ParseColour(part.trimmed()));
    } catch (const std::runtime_error& e) {
        Fail(s, key, e.what());
    }
    return out;
}
