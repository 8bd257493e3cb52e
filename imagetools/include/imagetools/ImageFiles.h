// Image files: sizes without loading, whole RGB images from JPEG and PNG files (decoded on first use),
// BMP pictures and 8-bit BMP alpha masks for the engines, and 24-bit pixel rows cut out of BMP files.
//
// A missing, unreadable, corrupt or truncated file is never fatal: readers answer an invalid image, null
// pixels or false, and keep a reason ("<file>: <what is wrong>") for the caller's log. Images are
// refused beyond kMaxImageSide pixels a side or kMaxImagePixels in all, so a hostile header cannot make
// the game allocate gigabytes. Names may use the game's Windows spelling; they are resolved with
// COMMON::ResolvePath.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "common/Geometry.h"
#include "common/Lists.h"
#include "common/LuString.h"
#include "imagetools/DrawingContext.h"

namespace PIXMILL {
inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{64} * 1024 * 1024;
// Size of the missing-image placeholder, answered for pictures that cannot be read.
inline constexpr int kPlaceholderWidth = 400;
inline constexpr int kPlaceholderHeight = 32;
// True when width x height is an image size the readers accept.
bool AcceptableImageSize(int64_t width, int64_t height);
}  // namespace PIXMILL

// An RGB image in memory: width x height pixels, rows top-down, three bytes each (red, green, blue).
// Shared by reference count (SMART_POINTER<LuRGBImage>).
class LuRGBImage : public REFS {
public:
    LuRGBImage() = default;
    // Takes the pixels; gives an invalid image unless `rgb` holds exactly width x height x 3 bytes of an
    // acceptable size.
    LuRGBImage(int width, int height, std::vector<uint8_t> rgb);

    // The size is known (for a file: its header was read).
    bool IsValid() const { return valid_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels, or null when there are none (an invalid image, or a file that failed to decode).
    virtual const uint8_t* GetPixels() const;
    // 0x00BBGGRR of pixel (x, y); 0 without pixels or outside the image.
    uint32_t GetPixel(int x, int y) const;
    // Why the image is invalid or has no pixels; empty when all is well.
    const LuString& ErrorText() const { return error_; }

protected:
    bool valid_ = false;
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable LuString error_;
};

// An RGB image read from a JPEG (".jpg", ".jpe") or PNG (".png") file, extension compared without
// regard to case. The constructor reads the header only; the first GetPixels decodes the whole file
// (grey and palette images are delivered as RGB, alpha is dropped) and keeps the pixels.
class LuRGBImagePointer : public LuRGBImage {
public:
    enum Kind { KIND_NONE = -1, KIND_JPEG = 0, KIND_PNG = 1 };

    explicit LuRGBImagePointer(std::string_view fileName);
    const uint8_t* GetPixels() const override;

    const LuString& FileName() const { return name_; }
    Kind GetKind() const { return kind_; }

private:
    LuString name_;
    Kind kind_ = KIND_NONE;
    mutable bool decodeTried_ = false;
};

// A BMP picture as the engines load it: the stored depth (1, 8, 24 or 32 bits) and the pixels as RGB,
// rows top-down. 1-bit pictures are black (0) and white (1); 8-bit ones go through their palette.
struct LuBmpImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<uint8_t> rgb;
};

// An 8-bit BMP alpha mask: one opacity byte per pixel (0 invisible, 255 opaque), rows top-down.
struct LuAlphaMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> opacity;
    uint8_t At(int x, int y) const { return opacity[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// Reads an uncompressed BMP picture (1, 8, 24 or 32 bits; bottom-up or top-down). False with `error`
// set ("<file>: <reason>") for a missing, unsupported, corrupt or truncated file.
bool ReadBmpFile(std::string_view fileName, LuBmpImage& out, LuString* error = nullptr);
// Reads an 8-bit uncompressed BMP whose pixel bytes are opacities (the palette is not used).
bool ReadBmpAlphaMask(std::string_view fileName, LuAlphaMask& out, LuString* error = nullptr);

// Writes an 8-bit RGB PNG of w x h pixels to `fp` (which stays open); colour(x, y) answers the pixel as
// 0x00BBGGRR. False when libpng reports an error (the file is then incomplete).
bool WritePngFile(std::FILE* fp, int w, int h, const std::function<uint32_t(int x, int y)>& colour);

// The size of a picture by its extension (without regard to case): ".bmp" from its headers, ".jpg",
// ".jpe" and ".png" through LuRGBImagePointer. A BMP, JPEG or PNG that cannot be read answers the
// placeholder size 400 x 32 and true; any other extension answers false.
bool GetImageDimensions(std::string_view fileName, unsigned& width, unsigned& height);

// The pixel rows of rectangle `r` of a BMP picture, top row first, each r.Width() x 3 bytes (blue, green,
// red); `size` is the buffer's size and `bits` 24. Null when the file cannot be read or `r` does not lie
// inside the picture.
std::unique_ptr<uint8_t[]> ExtractColorData(std::string_view fileName, const CRect& r, unsigned& size,
                                            uint32_t& bits);

// A bitmap in the pixel format of a drawing context, filled from part of a BMP file.
class LuCompatibleBitmap {
public:
    explicit LuCompatibleBitmap(const LuDrawingContext* dc) : format_(dc ? dc->Format() : LuPixelFormat()), hasContext_(dc && dc->IsValid()) {}

    // Makes the bitmap r's size and fills it with that rectangle of the file, converted to the context's
    // format. False without a name or context, or when the rectangle cannot be read.
    bool LoadFromFile(std::string_view fileName, const CRect& r);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A context over the bitmap's pixels (valid while the bitmap lives and is not reloaded).
    LuDrawingContext Context();

private:
    LuPixelFormat format_;
    bool hasContext_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};
