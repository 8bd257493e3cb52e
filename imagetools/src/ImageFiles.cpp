// Image files: RGB images from JPEG and PNG files, BMP pictures and masks from disk, image sizes, BMP
// rows for compatible bitmaps.
#include "imagetools/ImageFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/Files.h"
#include "imagetools/ImageDecoders.h"

namespace PIXMILL {

// The sizes are taken as 64-bit values so that width * height cannot overflow for any int inputs.
bool AcceptableImageSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

namespace {

// The largest BMP file read into memory: a 32-bit picture of the largest accepted size, with headers.
constexpr long kMaxBmpFileSize = static_cast<long>(kMaxImagePixels * 4 + (1 << 20));

LuString Reason(std::string_view name, std::string_view what) {
    LuString s(name);
    s += ": ";
    s += what;
    return s;
}

// fopen with the game's path spelling resolved; errno-based reason on failure.
FILE* OpenForReading(std::string_view name, LuString& error) {
    const LuString path = COMMON::ResolvePath(name);
    FILE* f = std::fopen(path.c_str(), "rb");
    // errno is read straight after fopen fails, before any other call can change it.
    if (!f) error = Reason(name, std::strerror(errno));
    return f;
}

// The size is found by seeking to the end. A file over kMaxBmpFileSize is refused before anything
// is allocated. An empty file gives empty data without a read. The file is closed on every path
// after it opens, and every error message starts with the file name.
bool ReadWholeFile(std::string_view name, std::vector<uint8_t>& data, LuString& error) {
    FILE* f = OpenForReading(name, error);
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (!ok) {
        error = Reason(name, "cannot determine the file's size");
    } else if (size > kMaxBmpFileSize) {
        error = Reason(name, "file too large");
        ok = false;
    } else {
        data.resize(static_cast<size_t>(size));
        if (size > 0 && std::fread(data.data(), 1, data.size(), f) != data.size()) {
            error = Reason(name, "read error");
            ok = false;
        }
    }
    std::fclose(f);
    return ok;
}

bool HasExtension(std::string_view name, std::string_view ext) { return COMMON::ExtractFileExt(name).equi(ext); }

}  // namespace
}  // namespace PIXMILL

using PIXMILL::ImageSource;

// ---------------------------------------------------------------------------------------------------
// LuRGBImage

LuRGBImage::LuRGBImage(int width, int height, std::vector<uint8_t> rgb) {
    if (!PIXMILL::AcceptableImageSize(width, height) ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        // A refused image stays invalid with empty pixels and a message in error_.
        error_ = LuString::format("RGB image of %dx%d with %zu bytes refused", width, height, rgb.size());
        return;
    }
    valid_ = true;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgb);
}

const uint8_t* LuRGBImage::GetPixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }

uint32_t LuRGBImage::GetPixel(int x, int y) const {
    const uint8_t* p = GetPixels();
    if (!p || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    p += (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    // Packs R, G and B into the low three bytes, red lowest. Outside the image or with no pixels
    // it returns 0, the same value as black.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
}

// ---------------------------------------------------------------------------------------------------
// LuRGBImagePointer

LuRGBImagePointer::LuRGBImagePointer(std::string_view fileName) : name_(fileName) {
    using namespace PIXMILL;
    if (HasExtension(fileName, ".jpg") || HasExtension(fileName, ".jpe")) {
        kind_ = KIND_JPEG;
    } else if (HasExtension(fileName, ".png")) {
        kind_ = KIND_PNG;
    } else {
        error_ = Reason(fileName, "not a JPEG or PNG name");
        return;
    }
    // Only the header is read here, for the size. The pixels are decoded on the first call to
    // GetPixels.
    LuString why;
    FILE* f = OpenForReading(fileName, error_);
    if (!f) return;
    ImageSource src;
    src.file = f;
    int w = 0, h = 0;
    const bool ok = kind_ == KIND_JPEG ? ReadJpegSize(src, w, h, why) : ReadPngSize(src, w, h, why);
    std::fclose(f);
    if (!ok) {
        error_ = Reason(fileName, why);
        return;
    }
    valid_ = true;
    width_ = w;
    height_ = h;
}

const uint8_t* LuRGBImagePointer::GetPixels() const {
    using namespace PIXMILL;
    if (!valid_) return nullptr;
    // Decoding is tried at most once. Later calls return the cached pixels, or null after a
    // failure.
    if (decodeTried_) return pixels_.empty() ? nullptr : pixels_.data();
    decodeTried_ = true;
    FILE* f = OpenForReading(name_, error_);
    if (!f) return nullptr;
    ImageSource src;
    src.file = f;
    int w = 0, h = 0;
    LuString why;
    std::vector<uint8_t> rgb;
    const bool ok = kind_ == KIND_JPEG ? DecodeJpeg(src, w, h, rgb, why) : DecodePng(src, w, h, rgb, why);
    std::fclose(f);
    if (!ok) {
        error_ = Reason(name_, why);
        return nullptr;
    }
    // The decoded size must match the size read by the constructor, because Width() and Height()
    // already report it.
    if (w != width_ || h != height_) {
        // The file was replaced since its header was read: its pixels would not fit the known size.
        error_ = Reason(name_, "the file changed since its header was read");
        return nullptr;
    }
    pixels_ = std::move(rgb);
    return pixels_.data();
}

// ---------------------------------------------------------------------------------------------------
// BMP files

bool ReadBmpFile(std::string_view fileName, LuBmpImage& out, LuString* error) {
    LuString why;
    std::vector<uint8_t> data;
    // Read errors already name the file. Decode errors are given the file name here. error may be
    // null.
    if (!PIXMILL::ReadWholeFile(fileName, data, why)) {
        if (error) *error = why;
        return false;
    }
    if (!PIXMILL::DecodeBmp(data.data(), data.size(), out, why)) {
        if (error) *error = PIXMILL::Reason(fileName, why);
        return false;
    }
    return true;
}

bool ReadBmpAlphaMask(std::string_view fileName, LuAlphaMask& out, LuString* error) {
    LuString why;
    std::vector<uint8_t> data;
    if (!PIXMILL::ReadWholeFile(fileName, data, why)) {
        if (error) *error = why;
        return false;
    }
    if (!PIXMILL::DecodeBmpAlphaMask(data.data(), data.size(), out, why)) {
        if (error) *error = PIXMILL::Reason(fileName, why);
        return false;
    }
    return true;
}

bool GetImageDimensions(std::string_view fileName, unsigned& width, unsigned& height) {
    using namespace PIXMILL;
    // The placeholder size is reported when a known image file cannot be opened or parsed. Only an
    // unknown extension returns false.
    int w = kPlaceholderWidth, h = kPlaceholderHeight;
    if (HasExtension(fileName, ".bmp")) {
        LuString why;
        if (FILE* f = OpenForReading(fileName, why)) {
            // 138 is the 14-byte file header plus a 124-byte info header. A shorter file passes
            // only the bytes it has, which ReadBmpSize checks.
            uint8_t header[138];  // file header and the largest (V5) info header
            const size_t got = std::fread(header, 1, sizeof header, f);
            std::fclose(f);
            int bw = 0, bh = 0;
            if (ReadBmpSize(header, got, bw, bh, why)) {
                w = bw;
                h = bh;
            }
        }
    } else if (HasExtension(fileName, ".jpg") || HasExtension(fileName, ".jpe") || HasExtension(fileName, ".png")) {
        const LuRGBImagePointer image(fileName);
        if (image.IsValid()) {
            w = image.Width();
            h = image.Height();
        }
    } else {
        return false;
    }
    width = static_cast<unsigned>(w);
    height = static_cast<unsigned>(h);
    return true;
}

std::unique_ptr<uint8_t[]> ExtractColorData(std::string_view fileName, const CRect& r, unsigned& size,
                                            uint32_t& bits) {
    LuBmpImage bmp;
    if (!ReadBmpFile(fileName, bmp)) return nullptr;
    // The rectangle must be non-empty and lie wholly inside the picture.
    if (r.IsRectEmpty() || r.left < 0 || r.top < 0 || r.right > bmp.width || r.bottom > bmp.height) return nullptr;
    const size_t rowBytes = static_cast<size_t>(r.Width()) * 3;
    const size_t total = rowBytes * static_cast<size_t>(r.Height());
    std::unique_ptr<uint8_t[]> out(new uint8_t[total]);
    uint8_t* dst = out.get();
    // Rows come out top-down, tightly packed, as blue, green, red. size is in bytes and bits is
    // always 24.
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* src = bmp.rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(bmp.width) + static_cast<size_t>(r.left)) * 3;
        for (int x = 0; x < r.Width(); ++x, src += 3, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    size = static_cast<unsigned>(total);
    bits = 24;
    return out;
}

// ---------------------------------------------------------------------------------------------------
// LuCompatibleBitmap

bool LuCompatibleBitmap::LoadFromFile(std::string_view fileName, const CRect& r) {
    // Needs a pixel format (hasContext_). The bitmap is resized to the rectangle and loses its
    // previous pixels.
    if (fileName.empty() || !hasContext_) return false;
    unsigned size = 0;
    uint32_t bits = 0;
    const std::unique_ptr<uint8_t[]> bgr = ExtractColorData(fileName, r, size, bits);
    if (!bgr || bits != 24) return false;
    const int bpp = format_.BytesPerPixel();
    width_ = r.Width();
    height_ = r.Height();
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bpp), 0);
    LuDrawingContext dc = Context();
    const uint8_t* p = bgr.get();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x, p += 3)
            dc.SetRawPixel(x, y, format_.FromColorRef(p[2] | (p[1] << 8) | (static_cast<uint32_t>(p[0]) << 16)));
    return true;
}

LuDrawingContext LuCompatibleBitmap::Context() {
    // Rows are packed with no padding. An empty buffer yields a context whose drawing calls do
    // nothing.
    return LuDrawingContext(pixels_.empty() ? nullptr : pixels_.data(), width_, height_,
                            width_ * format_.BytesPerPixel(), format_);
}
