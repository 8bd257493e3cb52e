// Drawing on a surface (rectangles, polygons, frames) and writing its pixels to a 24-bit BMP file.
#include "Duvex.h"

#include "Device.h"
#include "PixelAccess.h"
#include "common/Files.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace DUVEX {

namespace {

// Writes the low 16 bits in little-endian order, low byte first, as BMP headers store them.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    // 32 bits are written as two little-endian halves, so 0x00010036 becomes 36 00 01 00.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

void Duvex::DrawRect(const RECT& rect, uint32_t fill, uint32_t border) {
    if (Lost()) return;
    const LuRect r(rect);
    // An empty or inverted rectangle draws nothing.
    if (r.IsRectEmpty()) return;
    DropCache();
    // The unclipped rectangle is reported as changed.
    Touch(r);
    const LuPixelFormat& f = TheDevice().format;
    // The COLORREF arguments are converted to the device's pixel values.
    const uint32_t fillValue = f.FromColorRef(fill);
    const uint32_t borderValue = f.FromColorRef(border);
    const LuRect bounds = Bounds();
    detail::WithPixelSize(bytesPerPixel_, [&](auto size) {
        constexpr int B = decltype(size)::value;
        // Pixels x0..x1-1 of row y, clipped to the surface.
        auto span = [&](int y, int x0, int x1, uint32_t v) {
            // Rows outside the surface are skipped and columns are clamped; an empty span writes
            // nothing.
            if (y < bounds.top || y >= bounds.bottom) return;
            x0 = std::max(x0, bounds.left);
            x1 = std::min(x1, bounds.right);
            for (uint8_t* p = PixelAddress(x0, y); x0 < x1; ++x0, p += B) detail::Px<B>::Write(p, v);
        };
        // One-pixel outline with a filled inside: for (0,0)-(4,3), rows 0 and 2 are border, and
        // row 1 has border at x 0 and 3 with fill at 1 and 2. A rectangle one or two rows high is
        // all border.
        span(r.top, r.left, r.right, borderValue);
        span(r.bottom - 1, r.left, r.right, borderValue);
        for (int y = r.top + 1; y < r.bottom - 1; ++y) {
            span(y, r.left, r.left + 1, borderValue);
            span(y, r.right - 1, r.right, borderValue);
            span(y, r.left + 1, r.right - 1, fillValue);
        }
    });
}

void Duvex::Polygon(const POINT* points, unsigned count, uint32_t fill, uint32_t pen) {
    if (Lost() || !points) return;
    HDC dc = nullptr;
    // Drawn through the device context; when none can be had, nothing is drawn.
    if (!GetDC(dc)) return;
    dc->Polygon(points, count, fill, pen);
    ReleaseDC(dc);
}

void Duvex::DrawFrame(const RECT& rect, uint32_t colour) {
    if (Lost()) return;
    DropCache();
    HDC dc = nullptr;
    // The frame is drawn through the device context after the cache is dropped; without a context,
    // nothing is drawn.
    if (!GetDC(dc)) return;
    dc->FrameRect(rect, colour);
    ReleaseDC(dc);
}

bool Duvex::OutputToFile(LuString file) {
    // A lost surface or an empty name writes nothing and fails.
    if (Lost() || file.empty()) return false;
    // Screenshots and other pictures the game writes go to the user folder, never to the data folder.
    const LuString path = COMMON::IsRelativePath(file) ? COMMON::ResolvePath(file, COMMON::UserDir() + "/")
                                                       : COMMON::ResolvePath(file);
    // Uses the pixel buffer's own size, not width_ and height_.
    const int w = device_->w;
    const int h = device_->h;
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, padded to 16.
    const size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    const size_t imageBytes = rowBytes * static_cast<size_t>(h);

    std::vector<uint8_t> header;
    header.reserve(54);
    header.push_back('B');
    header.push_back('M');
    // Total file size: 54 header bytes (14 file plus 40 info) plus the pixel rows.
    Put32(header, static_cast<uint32_t>(54 + imageBytes));
    Put16(header, 0);
    Put16(header, 0);
    Put32(header, 54);
    Put32(header, 40);
    Put32(header, static_cast<uint32_t>(w));
    // A positive height means rows are stored bottom-up, so the loop below starts at the last row.
    Put32(header, static_cast<uint32_t>(h));
    Put16(header, 1);     // planes
    Put16(header, 24);    // bits per pixel
    Put32(header, 0);     // no compression
    Put32(header, 0);     // image size (may be 0 when uncompressed)
    Put32(header, 2867);  // pixels per metre, horizontally (72 dpi)
    Put32(header, 0);
    Put32(header, 0);     // colours used
    Put32(header, 0);     // important colours

    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) {
        ReportError(LuString::format("%s: cannot be created: %s", path.c_str(), std::strerror(errno)));
        return false;
    }
    bool ok = std::fwrite(header.data(), 1, header.size(), fp) == header.size();
    const LuPixelFormat& f = TheDevice().format;
    std::vector<uint8_t> row(rowBytes, 0);
    // Stops after the first short write.
    for (int y = h - 1; ok && y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = f.ToColorRef(ReadRaw(x, y));
            // BMP stores each pixel as blue, green, red; a COLORREF holds red in its low byte, so
            // blue comes from bits 16 to 23.
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(c >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(c);
        }
        ok = std::fwrite(row.data(), 1, rowBytes, fp) == rowBytes;
    }
    // fclose may still fail while writing buffered data, and that also counts as failure.
    if (std::fclose(fp) != 0) ok = false;
    if (!ok) ReportError(path + ": could not be written completely");
    return ok;
}

}  // namespace DUVEX
