// Writes the generated files below the output folder. Names are given relative to it with '/' as the
// separator ("Pictures/tiles/0.png"); missing folders are made. Any failure throws
// std::runtime_error naming the file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

class Output {
public:
    explicit Output(const QString& root);

    // 24-bit RGB PNG; any alpha is dropped (the engines read PNG without it).
    void Png(const QString& name, const QImage& image);
    void Jpeg(const QString& name, const QImage& image, int quality = 92);
    // 24-bit BMP.
    void Bmp(const QString& name, const QImage& image);
    // 8-bit BMP of opacities, taken from the alpha channel of `art`.
    void Mask(const QString& name, const QImage& art);
    void Bytes(const QString& name, const QByteArray& bytes);

    // A picture written earlier in this run, as written: colour pictures in their file's colours
    // (keyed ones still showing the key), masks as Format_Grayscale8 opacities. Throws when absent.
    const QImage& Picture(const QString& name) const;

    const QString& Root() const { return root_; }
    int Count() const { return written_.size(); }

private:
    QString Prepare(const QString& name);
    QString root_;
    QStringList written_;
    QMap<QString, QImage> pictures_;
};
