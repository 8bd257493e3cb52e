// Encodes 24-bit colour and 8-bit opacity BMP files.
#include "BmpWriter.h"

#include <QtEndian>

namespace bmp {
namespace {

void Put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray Headers(int width, int height, int bits, int paletteEntries) {
    const int rowBytes = ((width * bits / 8) + 3) & ~3;
    const quint32 offset = 14 + 40 + 4 * paletteEntries;
    const quint32 imageBytes = static_cast<quint32>(rowBytes) * height;
    QByteArray out;
    out.append("BM", 2);
    Put32(out, offset + imageBytes);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<quint32>(width));
    Put32(out, static_cast<quint32>(height));  // positive: rows bottom-up
    Put16(out, 1);
    Put16(out, static_cast<quint16>(bits));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, static_cast<quint32>(paletteEntries));
    Put32(out, 0);
    return out;
}

}  // namespace

QByteArray Encode24(const QImage& image) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width();
    const int h = rgb.height();
    QByteArray out = Headers(w, h, 24, 0);
    const int pad = (4 - (w * 3) % 4) % 4;
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            out.append(static_cast<char>(line[3 * x + 2]));
            out.append(static_cast<char>(line[3 * x + 1]));
            out.append(static_cast<char>(line[3 * x]));
        }
        out.append(pad, '\0');
    }
    return out;
}

QByteArray Encode8(const QImage& opacity) {
    QImage grey = opacity.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width();
    const int h = grey.height();
    QByteArray out = Headers(w, h, 8, 256);
    for (int i = 0; i < 256; ++i) {
        out.append(static_cast<char>(i));
        out.append(static_cast<char>(i));
        out.append(static_cast<char>(i));
        out.append('\0');
    }
    const int pad = (4 - w % 4) % 4;
    for (int y = h - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(grey.constScanLine(y)), w);
        out.append(pad, '\0');
    }
    return out;
}

}  // namespace bmp
