// The kernel test session: the software engine loaded and attached as the application would, and the
// picture files the tests load.
#include "KernelSession.h"

#include "TestFiles.h"
#include "engine/PluginEntry.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

#include <dlfcn.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace kerneltest {

namespace {

// Loads RELEASE_Duvex.so from SORVALY_BIN_DIR, or the current directory when it is unset, on the
// first call only; the static keeps the result, so a failed load is reported once and every later
// call gets the same empty function.
CreateEngineFn DuvexEntry() {
    static CreateEngineFn entry = [] {
        const char* dir = std::getenv("SORVALY_BIN_DIR");
        const std::string path = std::string(dir ? dir : ".") + "/RELEASE_Duvex.so";
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
            return CreateEngineFn{};
        }
        // A missing symbol also yields a null function, which Restart's ASSERT_NE catches.
        return reinterpret_cast<CreateEngineFn>(dlsym(library, kCreateEngineSymbol));
    }();
    return entry;
}

}  // namespace

void KernelSession::SetUp() {
    // The kernel's clock and trace output are pointed at this session, so tests set the time
    // through now_ and read messages from traces_; both lambdas hold this until TearDown clears
    // them.
    MIVOR::detail::SetClock([this] { return now_; });
    MIVOR::detail::SetTraceSink([this](const char* message) { traces_.emplace_back(message); });
    MIVOR::EnableSafeLogging(true);
    Restart(true);
}

void KernelSession::TearDown() {
    // The engine and scene are released while the clock and trace hooks are still in place; the
    // hooks are cleared last.
    MIVOR::detail::ReleaseEngine();
    MIVOR::detail::ResetSceneState();
    MIVOR::EnableSafeLogging(false);
    MIVOR::detail::SetTraceSink({});
    MIVOR::detail::SetClock({});
}

void KernelSession::Restart(bool windowed) {
    // Any engine from an earlier start is released first, so Restart can be called again to switch
    // between windowed and full screen.
    MIVOR::detail::ReleaseEngine();
    CreateEngineFn create = DuvexEntry();
    ASSERT_NE(create, nullptr);
    IENGINE* engine = create();
    ASSERT_NE(engine, nullptr);
    // The 800 × 600, 16-bit mode is set and applied before Initialize, which takes its size and
    // depth from ScrXRes, ScrYRes and ScrBitsPerPixel.
    MIVOR::SetDispMode(MIVOR::DISPLAY_800_600_16);
    MIVOR::detail::ApplyDisplayMode();
    MIVOR::detail::ResetSceneState();
    if (!engine->Initialize(MIVOR::ScrXRes(), MIVOR::ScrYRes(), MIVOR::ScrBitsPerPixel(), windowed, nullptr)) {
        // On failure the engine was never attached, so it is released here; FAIL then returns from
        // Restart.
        engine->Release();
        FAIL() << "the software engine did not start";
    }
    MIVOR::detail::AttachEngine(engine);
    ASSERT_TRUE(MIVOR::detail::CreateScreenSurfaces(windowed, nullptr));
    // Start from black pages.
    MIVOR::BackBuffer().Fill(0, 0);
    MIVOR::detail::FrontBuffer().Fill(0, 0);
}

void KernelSession::MeasureFrameRate(int fps) {
    // The third flip starts the clock; the 13th, 10000 / fps milliseconds later, ends the measurement.
    for (int i = 0; i < 3; ++i) MIVOR::Flip();
    // For example, fps 50 advances 200 ms across the ten flips; 10000 / fps is integer division,
    // so 30 gives 333 ms.
    Advance(static_cast<uint32_t>(10000 / fps));
    for (int i = 0; i < 10; ++i) MIVOR::Flip();
    ASSERT_EQ(MIVOR::FramesPerSecond(), fps);
}

uint32_t KernelSession::At(const LuSurface& s, int x, int y) const {
    // If GetPixel fails, the expectation fails and the preset colour is returned unchanged.
    LuPixel p{0xDEADBEEF, -1};
    EXPECT_TRUE(s.GetPixel(x, y, p)) << "pixel " << x << "," << y;
    return p.colour;
}

uint32_t KernelSession::Back(int x, int y) const { return At(MIVOR::BackBuffer(), x, y); }
uint32_t KernelSession::Front(int x, int y) const { return At(MIVOR::detail::FrontBuffer(), x, y); }

::testing::AssertionResult KernelSession::AreaIs(const LuSurface& s, const CRect& area,
                                                 const std::function<uint32_t(int, int)>& colour) const {
    // The pixels come back row by row, left to right, matching the loop order and the running
    // index i; only the first mismatch is reported.
    std::vector<LuPixel> pixels(static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height()));
    if (!s.GetPixels(area, pixels.data())) return ::testing::AssertionFailure() << "cannot read the area";
    size_t i = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x, ++i) {
            const uint32_t want = Raw565(colour(x, y));
            if (pixels[i].colour != want) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is 0x" << std::hex
                                                     << pixels[i].colour << ", expected 0x" << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

std::string Scratch(const std::string& name) { return testfiles::ScratchPath(name); }

// Only a trace equal to the whole text counts, not one that merely contains it.
bool KernelSession::Traced(const std::string& text) const {
    for (const std::string& t : traces_) {
        if (t == text) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Picture files

namespace {

using testfiles::BmpHeaders;
using testfiles::Put16;
using testfiles::Put32;

std::string Save(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = Scratch(name);
    // trunc overwrites a file left from an earlier run; the path is returned even when writing
    // failed, after the expectation records it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << path;
    return path;
}

}  // namespace

std::string WriteBmp24(const std::string& name, int w, int h, const PixelFn& colour) {
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16.
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> bytes = BmpHeaders(w, h, 24, 0, row * static_cast<size_t>(h));
    // BMP rows run bottom-up, so colour(x, 0) is stored last and shows as the top row.
    for (int y = h - 1; y >= 0; --y) {
        size_t written = 0;
        for (int x = 0; x < w; ++x, written += 3) {
            const uint32_t c = colour(x, y);
            // Each pixel is stored blue, green, red, so bits 16 to 23 go first and the low byte
            // last; WritePng reads the same layout with the low byte as red.
            bytes.push_back(static_cast<uint8_t>(c >> 16));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
            bytes.push_back(static_cast<uint8_t>(c));
        }
        for (; written < row; ++written) bytes.push_back(0);
    }
    return Save(name, bytes);
}

std::string WriteAlphaMask(const std::string& name, int w, int h, const PixelFn& opacity) {
    // One byte per pixel, padded to 4: width 5 gives 8.
    const size_t row = (static_cast<size_t>(w) + 3) & ~size_t{3};
    std::vector<uint8_t> bytes = BmpHeaders(w, h, 8, 256 * 4, row * static_cast<size_t>(h));
    // The 256 palette entries are greys i,i,i plus a zero byte, so a pixel's index equals its grey
    // level and its opacity value.
    for (uint32_t i = 0; i < 256; ++i) {
        for (int k = 0; k < 3; ++k) bytes.push_back(static_cast<uint8_t>(i));
        bytes.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        size_t written = 0;
        for (int x = 0; x < w; ++x, ++written) bytes.push_back(static_cast<uint8_t>(opacity(x, y)));
        for (; written < row; ++written) bytes.push_back(0);
    }
    return Save(name, bytes);
}

std::string WritePng(const std::string& name, int w, int h, const PixelFn& colour) {
    const std::string path = Scratch(name);
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) {
        ADD_FAILURE() << "cannot write " << path;
        return path;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on a write error; the structs and file are released and the path is
    // still returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        ADD_FAILURE() << "cannot write " << path;
        return path;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    // PNG rows run top-down, unlike the BMP writers.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(c);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(c >> 16);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return path;
}

}  // namespace kerneltest
