// Filling surfaces: pictures from BMP, JPEG and PNG files or from memory, alpha masks, SetAlpha and the
// preparation of soft-edged sprites for fast alpha blits.
#include "Duvex.h"

#include "Device.h"
#include "PixelAccess.h"
#include "common/Files.h"
#include "imagetools/ImageFiles.h"

#include <SDL.h>

#include <algorithm>

namespace DUVEX {

namespace {

constexpr uint32_t kPlaceholderFill = 0x0000FF;  // red
constexpr uint32_t kPlaceholderInk = 0x000000;

}  // namespace

bool Duvex::CopyRGB(const uint8_t* rgb, int width, int height, detail::Reduction mode) {
    if (Lost() || !rgb || width <= 0 || height <= 0) return false;
    DropCache();
    TouchAll();
    // A picture larger than the surface is cut at its edges; a smaller one fills the top-left part.
    const int w = std::min(width, device_->w);
    const int h = std::min(height, device_->h);
    const LuPixelFormat& f = TheDevice().format;
    for (int y = 0; y < h; ++y) {
        detail::ConvertRow(rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3, w, PixelAddress(0, y), f, mode);
    }
    return true;
}

bool Duvex::CopyRGBImage(const LuRGBImage& image, bool dither) {
    if (Lost()) return false;
    // In-memory pictures must match the surface exactly.
    if (image.Width() != width_ || image.Height() != height_) return false;
    const uint8_t* rgb = image.GetPixels();
    if (!rgb) {
        ReportError(image.ErrorText().empty() ? LuString("an image without pixels") : image.ErrorText());
        return false;
    }
    return CopyRGB(rgb, image.Width(), image.Height(), dither ? detail::Reduction::Dither : detail::Reduction::Round);
}

void Duvex::DrawPlaceholder(const char* name) {
    DrawRect(LuRect(0, 0, width_, height_), kPlaceholderFill, kPlaceholderInk);
    HDC dc = nullptr;
    if (GetDC(dc)) {
        dc->TextOut(10, 10, name, kPlaceholderInk);
        ReleaseDC(dc);
    }
}

Duvex::LoadResult Duvex::LoadPicture(const char* file, bool dither) {
    if (!file || !*file) return LoadResult::Failed;
    const LuString path = GraphicsFilename(file);
    DropCache();
    if (Lost()) return LoadResult::Failed;
    if (!COMMON::exists(path)) {
        Trace("File missing: %s", path.c_str());
        DrawPlaceholder(file);
        return LoadResult::Placeholder;
    }
    const LuString ext = COMMON::ExtractFileExt(file);
    if (ext.equi(".bmp")) {
        const std::optional<LuBmpImage> read = ENGINEKIT::ReadBmpPicture(path, ReportError);
        if (!read) return LoadResult::Failed;
        const LuBmpImage& bmp = *read;
        // Palette pictures keep their exact colours; true-colour ones are rounded (and dithered when asked).
        detail::Reduction mode = detail::Reduction::Truncate;
        if (bmp.bitsPerPixel >= 24) mode = dither ? detail::Reduction::Dither : detail::Reduction::Round;
        return CopyRGB(bmp.rgb.data(), bmp.width, bmp.height, mode) ? LoadResult::Loaded : LoadResult::Failed;
    }
    if (ext.equi(".jpg") || ext.equi(".jpe") || ext.equi(".png")) {
        const LuRGBImagePointer image(path);
        if (!image.IsValid()) {
            ReportError(image.ErrorText().empty() ? LuString(path + ": cannot be read") : image.ErrorText());
            return LoadResult::Failed;
        }
        if (image.Width() != width_ || image.Height() != height_) {
            ReportError(LuString::format("%s: the picture is %d x %d, the surface %d x %d", path.c_str(),
                                         image.Width(), image.Height(), width_, height_));
            return LoadResult::Failed;
        }
        return CopyRGBImage(image, dither) ? LoadResult::Loaded : LoadResult::Failed;
    }
    ReportError(path + ": not a picture type the engine reads (BMP, JPEG, PNG)");
    return LoadResult::Failed;
}

bool Duvex::SuspendPreparation() {
    const bool was = prepared_;
    prepared_ = false;
    return was;
}

void Duvex::ResumePreparation(bool wasPrepared) {
    // The new pixels are not painted with the key yet: prepare them as the old ones were, or the fast
    // path would copy the soft edges as if they were opaque.
    if (wasPrepared && !mask_.empty()) OptimizeAlphaBlitting(gridColumns_, gridRows_, preparedColour_);
}

bool Duvex::CopyDIBToSurface(const char* file, bool keyFromPixel00, bool dither) {
    const bool wasPrepared = SuspendPreparation();
    const LoadResult result = LoadPicture(file, dither);
    if (result == LoadResult::Placeholder) return true;
    if (result == LoadResult::Failed) return false;
    if (keyFromPixel00) SetColorKeyFromPixel00();
    ResumePreparation(wasPrepared);
    return true;
}

bool Duvex::CopyDIBToSurface(const char* file, const char* alphaFile, bool dither) {
    const bool wasPrepared = SuspendPreparation();
    const LoadResult result = LoadPicture(file, dither);
    if (result == LoadResult::Placeholder) return true;
    if (result == LoadResult::Failed) return false;
    const bool masked = !alphaFile || ReadAlphaMask(alphaFile);
    ResumePreparation(wasPrepared);
    return masked;
}

bool Duvex::CopyRGBImageToSurface(const LuRGBImage& image, bool keyFromPixel00, bool dither) {
    const bool wasPrepared = SuspendPreparation();
    if (!CopyRGBImage(image, dither)) {
        prepared_ = wasPrepared;
        return false;
    }
    if (keyFromPixel00) SetColorKeyFromPixel00();
    ResumePreparation(wasPrepared);
    return true;
}

bool Duvex::CopyRGBImageToSurface(const LuRGBImage& image, const char* alphaFile, bool dither) {
    const bool wasPrepared = SuspendPreparation();
    if (!CopyRGBImage(image, dither)) {
        prepared_ = wasPrepared;
        return false;
    }
    const bool masked = !alphaFile || ReadAlphaMask(alphaFile);
    ResumePreparation(wasPrepared);
    return masked;
}

bool Duvex::ReadAlphaMask(const LuString& file) {
    DropCache();
    mask_.clear();
    uniformSeeThrough_ = 0;
    if (width_ <= 0 || height_ <= 0) return false;
    const LuString path = GraphicsFilename(file.c_str());
    const std::optional<LuAlphaMask> read = ENGINEKIT::ReadMaskPicture(path, ReportError);
    if (!read) return false;
    const LuAlphaMask& m = *read;
    // A mask of another size covers what it can; the rest of the surface stays opaque.
    mask_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 255);
    const int w = std::min(m.width, width_);
    const int h = std::min(m.height, height_);
    for (int y = 0; y < h; ++y) {
        std::copy_n(&m.opacity[static_cast<size_t>(y) * static_cast<size_t>(m.width)], w,
                    &mask_[static_cast<size_t>(y) * static_cast<size_t>(width_)]);
    }
    return true;
}

bool Duvex::LoadAlphaMask(LuString file) {
    const bool wasPrepared = SuspendPreparation();
    const bool ok = ReadAlphaMask(file);
    ResumePreparation(wasPrepared);
    return ok;
}

bool Duvex::SetAlpha(int percent) {
    if (percent < 0 || percent > 100) return false;
    // The mask no longer has the soft edges OptimizeAlphaBlitting sorted out.
    prepared_ = false;
    if (percent == 0) {
        mask_.clear();
        uniformSeeThrough_ = 0;
        DropCache();
        return true;
    }
    const int v = std::max(0, 256 * percent / 100 - 1);
    if (cacheAlpha_.empty() && v > 0) {
        // One level for the whole picture: no mask, and no cache until one is needed.
        mask_.clear();
        uniformSeeThrough_ = static_cast<uint16_t>(v + 1);
        return true;
    }
    uniformSeeThrough_ = 0;
    if (!EnsureCache()) return false;
    mask_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), static_cast<uint8_t>(255 - v));
    const uint16_t seeThrough = static_cast<uint16_t>(v == 0 ? 0 : v + 1);
    for (size_t i = 0; i < cacheAlpha_.size(); ++i) cacheAlpha_[i] = detail::PackTransparency(IsKeyed(CacheColour(i)) ? 256 : seeThrough);
    return true;
}

void Duvex::OptimizeAlphaBlitting(int columns, int rows, uint32_t colour) {
    if (mask_.empty() || Lost() || columns < 1 || rows < 1) return;
    // 1. The cache keeps the true colours of the pixels about to be painted with the key.
    if (!EnsureCache()) return;
    // 2. Fully and partly transparent pixels, column by column.
    partial_.clear();
    transparent_.clear();
    for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) {
            const uint8_t m = mask_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            if (m == 0) {
                transparent_.push_back(POINT{x, y});
            } else if (m < 255) {
                partial_.push_back(POINT{x, y});
            }
        }
    }
    // 3. Key them out of the picture, so that a keyed copy draws only the opaque part.
    preparedColour_ = colour;
    gridColumns_ = columns;
    gridRows_ = rows;
    const uint32_t kept00 = CacheColour(0);
    if (!SetColorKey(colour)) return;
    SetCacheColour(0, kept00);
    for (const POINT& p : partial_) WriteRaw(p.x, p.y, rawKey_);
    for (const POINT& p : transparent_) WriteRaw(p.x, p.y, rawKey_);
    TouchAll();
    // 4. The partial pixels of each frame of the grid.
    gridBuilt_ = false;
    grid_.clear();
    const int cellWidth = width_ / columns;
    const int cellHeight = height_ / rows;
    if (!(columns == 1 && rows == 1) && cellWidth > 0 && cellHeight > 0) {
        grid_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), {});
        for (const POINT& p : partial_) {
            const int cx = p.x / cellWidth;
            const int cy = p.y / cellHeight;
            if (cx < columns && cy < rows) grid_[static_cast<size_t>(cx) * static_cast<size_t>(rows) + static_cast<size_t>(cy)].push_back(p);
        }
        gridBuilt_ = true;
    }
    prepared_ = true;
}

}  // namespace DUVEX
