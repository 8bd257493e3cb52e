// PNG decoding through libpng, with errors returned through libpng's jump buffer so that a corrupt file
// is an invalid image and never ends the process.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "imagetools/ImageDecoders.h"

namespace PIXMILL {
namespace {

struct MemoryReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

// Everything the libpng calls change lives here, outside the frame that calls setjmp.
struct PngJob {
    const ImageSource* src = nullptr;
    bool headerOnly = true;
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemoryReader memory;
    int width = 0;
    int height = 0;
    std::vector<uint8_t>* rgb = nullptr;
    std::vector<png_bytep> rows;
    char message[256] = "";
};

void OnPngError(png_structp png, png_const_charp text) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "PNG error: %s", text ? text : "unknown");
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's own allocations are row buffers and small chunk data; anything larger comes from a hostile
// chunk length (a 2 GB sPLT chunk, say), and refusing it makes libpng report an error instead.
constexpr size_t kMaxLibpngAllocation = 32u << 20;

png_voidp Allocate(png_structp, png_alloc_size_t size) {
    return size <= kMaxLibpngAllocation ? std::malloc(size) : nullptr;
}

void Free(png_structp, png_voidp p) { std::free(p); }

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* mem = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > mem->size - mem->pos) png_error(png, "file ends too early");
    std::memcpy(out, mem->data + mem->pos, count);
    mem->pos += count;
}

// Runs the libpng calls. No object with a destructor lives in this frame, so the jump back from an
// error skips nothing; false after an error, with the job's message set.
bool RunPng(PngJob& job) {
    if (setjmp(png_jmpbuf(job.png))) return false;
    png_structp png = job.png;
    png_infop info = job.info;
    if (job.src->file) {
        png_init_io(png, job.src->file);
    } else {
        job.memory = MemoryReader{job.src->data, job.src->size, 0};
        png_set_read_fn(png, &job.memory, ReadFromMemory);
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, 16u << 20);
    // Only the header, the palette and the image data matter here: every other chunk, known or not, is
    // skipped unread (a palette's transparency is dropped with the alpha channel anyway).
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    static const png_byte kIgnored[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0"
                                       "sPLT\0sRGB\0sTER\0tEXt\0tIME\0tRNS\0zTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnored, static_cast<int>(sizeof kIgnored / 5));
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colourType, &interlace, nullptr, nullptr);
    if (!AcceptableImageSize(w, h)) {
        std::snprintf(job.message, sizeof job.message, "image size %ux%u refused", static_cast<unsigned>(w),
                      static_cast<unsigned>(h));
        return false;
    }
    job.width = static_cast<int>(w);
    job.height = static_cast<int>(h);
    if (job.headerOnly) return true;

    // Everything becomes 8-bit RGB. Significant-bit (sBIT) chunks are deliberately not applied: shifting
    // to the significant bits would darken the picture, not restore it.
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != static_cast<size_t>(w) * 3 || png_get_channels(png, info) != 3) {
        std::snprintf(job.message, sizeof job.message, "unexpected pixel layout after conversion");
        return false;
    }
    job.rgb->assign(rowBytes * h, 0);
    job.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) job.rows[y] = job.rgb->data() + static_cast<size_t>(y) * rowBytes;
    png_read_image(png, job.rows.data());
    return true;
}

bool Png(const ImageSource& src, bool headerOnly, int& width, int& height, std::vector<uint8_t>* rgb,
         LuString& error) {
    PngJob job;
    job.src = &src;
    job.headerOnly = headerOnly;
    job.rgb = rgb;
    if (!src.file && (!src.data || src.size == 0)) {
        error = "empty file";
        return false;
    }
    job.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning, nullptr, Allocate, Free);
    if (!job.png) {
        error = "cannot create the PNG reader";
        return false;
    }
    job.info = png_create_info_struct(job.png);
    bool ok = job.info != nullptr && RunPng(job);
    if (!job.info) std::snprintf(job.message, sizeof job.message, "cannot create the PNG reader");
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    if (!ok) {
        error = job.message[0] ? job.message : "PNG error";
        if (rgb) rgb->clear();
        return false;
    }
    width = job.width;
    height = job.height;
    return true;
}

}  // namespace

bool ReadPngSize(const ImageSource& src, int& width, int& height, LuString& error) {
    return Png(src, true, width, height, nullptr, error);
}

bool DecodePng(const ImageSource& src, int& width, int& height, std::vector<uint8_t>& rgb, LuString& error) {
    return Png(src, false, width, height, &rgb, error);
}

}  // namespace PIXMILL
