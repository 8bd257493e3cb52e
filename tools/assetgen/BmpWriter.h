// BMP files as the game's engines read them: uncompressed, bottom-up, 40-byte info header. Colour
// pictures are 24 bits per pixel with the pixels right after the headers (offset 54); alpha masks and
// mono fonts are 8 bits per pixel whose byte is the opacity (0 invisible .. 255 opaque), with a grey
// 256-entry palette so that viewers show the mask as it is.
#pragma once

#include <QByteArray>
#include <QImage>

namespace bmp {

// Any image; alpha is ignored.
QByteArray Encode24(const QImage& image);
// `opacity` is read as Format_Grayscale8: one byte per pixel.
QByteArray Encode8(const QImage& opacity);

}  // namespace bmp
