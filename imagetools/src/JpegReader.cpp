// JPEG decoding through libjpeg. The library's default error handler ends the process; ours jumps back
// instead, and treats every warning (corrupt or truncated data) as an error, so that a damaged file is
// an invalid image rather than a grey-filled one.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "imagetools/ImageDecoders.h"

namespace PIXMILL {
namespace {

// libjpeg-turbo's own fuzzing uses this bound: a progressive file needs far fewer scans, and a crafted
// one with thousands of scans would take minutes to decode.
constexpr int kMaxScans = 500;
constexpr long kMaxDecoderMemory = 512L << 20;

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 32];
};

// Everything the libjpeg calls change lives here, outside the frame that calls setjmp.
struct JpegJob {
    const ImageSource* src = nullptr;
    bool headerOnly = true;
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    jpeg_progress_mgr progress;
    bool created = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t>* rgb = nullptr;
};

[[noreturn]] void Fail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    longjmp(err->jump, 1);
}

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    char text[JMSG_LENGTH_MAX] = "";
    cinfo->err->format_message(cinfo, text);
    std::snprintf(err->message, sizeof err->message, "JPEG error: %s", text);
    Fail(cinfo);
}

void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    char text[JMSG_LENGTH_MAX] = "";
    cinfo->err->format_message(cinfo, text);
    std::snprintf(err->message, sizeof err->message, "corrupt JPEG data: %s", text);
    Fail(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
        auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "JPEG error: more than %d scans", kMaxScans);
        Fail(cinfo);
    }
}

// Runs the libjpeg calls. No object with a destructor lives in this frame, so the jump back from an
// error skips nothing; false after an error, with the error manager's message set.
bool RunJpeg(JpegJob& job) {
    if (setjmp(job.err.jump)) return false;
    j_decompress_ptr cinfo = &job.cinfo;
    jpeg_create_decompress(cinfo);
    job.created = true;
    cinfo->mem->max_memory_to_use = kMaxDecoderMemory;
    job.progress.progress_monitor = OnProgress;
    cinfo->progress = &job.progress;
    if (job.src->file)
        jpeg_stdio_src(cinfo, job.src->file);
    else
        jpeg_mem_src(cinfo, job.src->data, static_cast<unsigned long>(job.src->size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(job.err.message, sizeof job.err.message, "JPEG error: no image in the file");
        return false;
    }
    switch (cinfo->jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB: break;
        default:
            std::snprintf(job.err.message, sizeof job.err.message, "JPEG error: colour space %d not supported",
                          static_cast<int>(cinfo->jpeg_color_space));
            return false;
    }
    cinfo->out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(cinfo);
    if (!AcceptableImageSize(cinfo->output_width, cinfo->output_height)) {
        std::snprintf(job.err.message, sizeof job.err.message, "image size %ux%u refused",
                      static_cast<unsigned>(cinfo->output_width), static_cast<unsigned>(cinfo->output_height));
        return false;
    }
    job.width = static_cast<int>(cinfo->output_width);
    job.height = static_cast<int>(cinfo->output_height);
    if (job.headerOnly) return true;

    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 3 || static_cast<int>(cinfo->output_width) != job.width ||
        static_cast<int>(cinfo->output_height) != job.height) {
        std::snprintf(job.err.message, sizeof job.err.message, "JPEG error: unexpected output layout");
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(job.width) * 3;
    job.rgb->assign(rowBytes * static_cast<size_t>(job.height), 0);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = job.rgb->data() + static_cast<size_t>(cinfo->output_scanline) * rowBytes;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
            std::snprintf(job.err.message, sizeof job.err.message, "JPEG error: decoder stalled");
            return false;
        }
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool Jpeg(const ImageSource& src, bool headerOnly, int& width, int& height, std::vector<uint8_t>* rgb,
          LuString& error) {
    if (!src.file && (!src.data || src.size == 0)) {
        error = "empty file";
        return false;
    }
    JpegJob job;
    std::memset(&job.cinfo, 0, sizeof job.cinfo);
    std::memset(&job.progress, 0, sizeof job.progress);
    job.src = &src;
    job.headerOnly = headerOnly;
    job.rgb = rgb;
    job.cinfo.err = jpeg_std_error(&job.err.pub);
    job.err.pub.error_exit = OnJpegError;
    job.err.pub.emit_message = OnJpegMessage;
    job.err.message[0] = '\0';
    const bool ok = RunJpeg(job);
    if (job.created) jpeg_destroy_decompress(&job.cinfo);
    if (!ok) {
        error = job.err.message[0] ? job.err.message : "JPEG error";
        if (rgb) rgb->clear();
        return false;
    }
    width = job.width;
    height = job.height;
    return true;
}

}  // namespace

bool ReadJpegSize(const ImageSource& src, int& width, int& height, LuString& error) {
    return Jpeg(src, true, width, height, nullptr, error);
}

bool DecodeJpeg(const ImageSource& src, int& width, int& height, std::vector<uint8_t>& rgb, LuString& error) {
    return Jpeg(src, false, width, height, &rgb, error);
}

}  // namespace PIXMILL
