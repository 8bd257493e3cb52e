// File output for the generator.
#include "Output.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <stdexcept>

#include "BmpWriter.h"

Output::Output(const QString& root) : root_(root) {}

QString Output::Prepare(const QString& name) {
    // A name may be written only once per run; a second write throws before touching the disk.
    if (written_.contains(name)) throw std::runtime_error(("written twice: " + name).toStdString());
    written_.append(name);
    QString path = root_ + "/" + name;
    // Creates any missing parent folders of the target path.
    if (!QDir().mkpath(QFileInfo(path).path())) {
        throw std::runtime_error(("cannot create the folder of " + path).toStdString());
    }
    return path;
}

void Output::Bytes(const QString& name, const QByteArray& bytes) {
    QString path = Prepare(name);
    QFile file(path);
    // Same bytes as last time: leave the file alone so that its date does not change.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes) return;
    // The read handle must be closed before the same QFile is reopened for writing.
    file.close();
    // A short write counts as a failure just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error(("cannot write " + path).toStdString());
    }
}

namespace {
// Encodes into memory so that Bytes can compare the result with the file on disk. A negative
// quality keeps the writer's default.
QByteArray Encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) {
        throw std::runtime_error(QString("cannot encode %1: %2").arg(format, writer.errorString()).toStdString());
    }
    return bytes;
}
}  // namespace

void Output::Png(const QString& name, const QImage& image) {
    // Converting to RGB888 drops any alpha before encoding.
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Bytes(name, Encode(rgb, "png", -1));
    pictures_.insert(name, rgb);
}

void Output::Jpeg(const QString& name, const QImage& image, int quality) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes = Encode(rgb, "jpg", quality);
    Bytes(name, bytes);
    // Stores the decoded JPEG, not the input, so later readers see the same compression artefacts
    // as the file.
    pictures_.insert(name, QImage::fromData(bytes, "jpg"));
}

void Output::Bmp(const QString& name, const QImage& image) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Bytes(name, bmp::Encode24(rgb));
    pictures_.insert(name, rgb);
}

// Throws if the name has not yet been produced by Png, Jpeg, Bmp or Mask in this run.
const QImage& Output::Picture(const QString& name) const {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) throw std::runtime_error(("no picture " + name + " was made before it was needed").toStdString());
    return *it;
}

// Keeps only the alpha channel, as an 8-bit grey BMP; colour is discarded. The grey image is what
// Picture returns for this name.
void Output::Mask(const QString& name, const QImage& art) {
    QImage a = art.convertToFormat(QImage::Format_ARGB32);
    QImage grey(a.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < a.width(); ++x) out[x] = static_cast<uchar>(qAlpha(in[x]));
    }
    Bytes(name, bmp::Encode8(grey));
    pictures_.insert(name, grey);
}
