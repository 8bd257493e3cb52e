// The test fixture: the plug-in loaded as the kernel loads it, and picture files written by hand.
#include "EngineFixture.h"

#include "TestFiles.h"

#include <dlfcn.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace enginetest {

CreateEngineFn DuvexEntry() {
    static CreateEngineFn entry = [] {
        const char* dir = std::getenv("SORVALY_BIN_DIR");
        const std::string path = std::string(dir ? dir : ".") + "/RELEASE_Duvex.so";
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
            return CreateEngineFn{};
        }
        return reinterpret_cast<CreateEngineFn>(dlsym(library, kCreateEngineSymbol));
    }();
    return entry;
}

void DuvexTest::SetUp() {
    CreateEngineFn create = DuvexEntry();
    ASSERT_NE(create, nullptr);
    engine_ = create();
    ASSERT_NE(engine_, nullptr);
    UseDepth(16);
}

void DuvexTest::TearDown() {
    for (ISURFACE* s : surfaces_) s->Release();
    surfaces_.clear();
    if (engine_) engine_->Release();
    engine_ = nullptr;
}

void DuvexTest::UseDepth(int bitsPerPixel) {
    ASSERT_TRUE(engine_->Initialize(800, 600, bitsPerPixel, true, nullptr));
}

ISURFACE* DuvexTest::MakeEmpty() {
    ISURFACE* s = nullptr;
    EXPECT_TRUE(engine_->CreateSurface(&s));
    if (s) surfaces_.push_back(s);
    return s;
}

ISURFACE* DuvexTest::Make(int w, int h) {
    ISURFACE* s = MakeEmpty();
    EXPECT_TRUE(s && s->Create(static_cast<unsigned>(w), static_cast<unsigned>(h)));
    return s;
}

void DuvexTest::Fill(ISURFACE* s, uint32_t colour) {
    const RECT all{0, 0, s->Width(), s->Height()};
    s->DrawRect(all, colour, colour);
}

LuPixel DuvexTest::At(ISURFACE* s, int x, int y) {
    LuPixel p{0xDEADBEEF, -7};
    const RECT r{x, y, x + 1, y + 1};
    EXPECT_TRUE(s->GetPixels(&r, &p)) << "pixel " << x << "," << y;
    return p;
}

std::vector<uint32_t> DuvexTest::Raw(ISURFACE* s) {
    std::vector<LuPixel> pixels(static_cast<size_t>(s->Width()) * static_cast<size_t>(s->Height()));
    const RECT all{0, 0, s->Width(), s->Height()};
    EXPECT_TRUE(s->GetPixels(&all, pixels.data()));
    std::vector<uint32_t> out;
    for (const LuPixel& p : pixels) out.push_back(p.colour);
    return out;
}

std::string DuvexTest::Scratch(const std::string& name) const { return testfiles::ScratchPath(name); }

namespace {

using testfiles::BmpHeaders;
using testfiles::Put16;
using testfiles::Put32;

}  // namespace

void WriteBmp24(const std::string& path, int w, int h, const PixelFn& colour) {
    const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> bytes = BmpHeaders(w, h, 24, 0, row * static_cast<size_t>(h));
    for (int y = h - 1; y >= 0; --y) {
        size_t written = 0;
        for (int x = 0; x < w; ++x, written += 3) {
            const uint32_t c = colour(x, y);
            bytes.push_back(static_cast<uint8_t>(c >> 16));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
            bytes.push_back(static_cast<uint8_t>(c));
        }
        for (; written < row; ++written) bytes.push_back(0);
    }
    WriteWholeFile(path, bytes);
}

void WriteBmp8(const std::string& path, int w, int h, const PixelFn& index, const std::vector<uint32_t>& palette) {
    const size_t row = (static_cast<size_t>(w) + 3) & ~size_t{3};
    std::vector<uint32_t> table = palette;
    if (table.empty()) {
        for (uint32_t i = 0; i < 256; ++i) table.push_back(Rgb(i, i, i));
    }
    std::vector<uint8_t> bytes = BmpHeaders(w, h, 8, table.size() * 4, row * static_cast<size_t>(h));
    for (uint32_t c : table) {
        bytes.push_back(static_cast<uint8_t>(c >> 16));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        size_t written = 0;
        for (int x = 0; x < w; ++x, ++written) bytes.push_back(static_cast<uint8_t>(index(x, y)));
        for (; written < row; ++written) bytes.push_back(0);
    }
    WriteWholeFile(path, bytes);
}

void WritePng(const std::string& path, int w, int h, const PixelFn& colour) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        FAIL() << "cannot write " << path;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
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
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

}  // namespace enginetest
