// "font\mono.bmp": the status font. The kernel fills a surface with one colour and uses this picture
// as its alpha mask; it finds the glyphs as runs of columns that are not fully transparent, separated
// by fully transparent ones, in the order of the character list. The game prints counters with it,
// so every glyph is the same width: columns of a glyph cell that hold no ink get an opacity of 1 in
// their top row (invisible, but not empty). The space is the run of empty columns after the last
// glyph; one faint column closes that run.
#include <QPainter>

#include "Generators.h"
#include "Paint.h"

namespace {

const char kCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?:/-% ";
constexpr int kCellW = 10;   // advance of every character
constexpr int kCellH = 18;   // line height: the status line has 23 pixels below y = 577
constexpr int kBaseline = 14;

}  // namespace

void GenerateMonoFont(Assets& a) {
    const QString chars = QString::fromLatin1(kCharacters);
    const int glyphs = chars.size() - 1;  // all but the final space
    const int width = glyphs * (kCellW + 1) + kCellW;
    QImage art = paint::Canvas(width, kCellH);
    QPainter p(&art);
    paint::Setup(p);
    QFont font = a.style.Mono(15, true);
    p.setFont(font);
    p.setPen(Qt::white);
    QFontMetricsF fm(font);
    for (int i = 0; i < glyphs; ++i) {
        const double x0 = i * (kCellW + 1);
        const QString ch = chars.mid(i, 1);
        const double advance = fm.horizontalAdvance(ch);
        p.drawText(QPointF(x0 + (kCellW - advance) / 2.0, kBaseline), ch);
    }
    p.end();
    // Clear anything that spilled over a cell edge, then mark the empty columns inside cells.
    QImage alpha(width, kCellH, QImage::Format_Grayscale8);
    QImage straight = art.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < kCellH; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        uchar* out = alpha.scanLine(y);
        for (int x = 0; x < width; ++x) {
            int cell = x / (kCellW + 1);
            bool inCell = cell < glyphs && x % (kCellW + 1) < kCellW;
            out[x] = inCell ? static_cast<uchar>(qAlpha(in[x])) : 0;
        }
    }
    for (int x = 0; x < width; ++x) {
        int cell = x / (kCellW + 1);
        bool inCell = cell < glyphs && x % (kCellW + 1) < kCellW;
        bool last = x == width - 1;
        if (!inCell && !last) continue;
        bool empty = true;
        for (int y = 0; y < kCellH && empty; ++y) empty = alpha.constScanLine(y)[x] == 0;
        if (empty) alpha.scanLine(0)[x] = 1;
    }
    // Output::Mask reads the alpha channel.
    QImage mask(width, kCellH, QImage::Format_ARGB32);
    for (int y = 0; y < kCellH; ++y) {
        const uchar* in = alpha.constScanLine(y);
        QRgb* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < width; ++x) out[x] = qRgba(255, 255, 255, in[x]);
    }
    a.output.Mask("Pictures/font/mono.bmp", mask);
}
