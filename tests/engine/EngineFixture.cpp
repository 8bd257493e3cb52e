// The test fixture: the plug-in loaded as the kernel loads it, and picture files written by hand.
#include "EngineFixture.h"

#include "PictureFiles.h"
#include "TestFiles.h"

namespace enginetest {

void DuvexTest::SetUp() {
    CreateEngineFn create = DuvexEntry();
    ASSERT_NE(create, nullptr);
    engine_ = create();
    ASSERT_NE(engine_, nullptr);
    UseDepth(16);
}

// Surfaces are released before the engine that made them, and the list is cleared, so a second
// call releases nothing twice.
void DuvexTest::TearDown() {
    for (ISURFACE* s : surfaces_) s->Release();
    surfaces_.clear();
    if (engine_) engine_->Release();
    engine_ = nullptr;
}

// Calling `Initialize` again is allowed: `SetUp` uses 16 bits without a window, and a test that
// needs another depth or a window re-initialises the same engine.
void DuvexTest::UseDepth(int bitsPerPixel) {
    ASSERT_TRUE(engine_->Initialize(800, 600, bitsPerPixel, true, nullptr));
}

// Only a surface that was really made is recorded. On failure the test is marked failed and null
// is returned.
ISURFACE* DuvexTest::MakeEmpty() {
    ISURFACE* s = nullptr;
    EXPECT_TRUE(engine_->CreateSurface(&s));
    if (s) surfaces_.push_back(s);
    return s;
}

// If `MakeEmpty` gave null, `Create` is skipped and the test fails. A surface whose `Create`
// failed is still returned and still released in `TearDown`.
ISURFACE* DuvexTest::Make(int w, int h) {
    ISURFACE* s = MakeEmpty();
    EXPECT_TRUE(s && s->Create(static_cast<unsigned>(w), static_cast<unsigned>(h)));
    return s;
}

void DuvexTest::Fill(ISURFACE* s, uint32_t colour) {
    const RECT all{0, 0, s->Width(), s->Height()};
    s->DrawRect(all, colour, colour);
}

LuPixel DuvexTest::At(ISURFACE* s, int x, int y) { return PixelAt(s, x, y); }

std::vector<uint32_t> DuvexTest::Raw(ISURFACE* s) { return RawPixels(s); }

// If the read fails, the pixel returned keeps the starting values set on the next line.
LuPixel PixelAt(ISURFACE* s, int x, int y) {
    LuPixel p{0xDEADBEEF, -7};
    const RECT r{x, y, x + 1, y + 1};
    EXPECT_TRUE(s->GetPixels(&r, &p)) << "pixel " << x << "," << y;
    return p;
}

// Reads the whole surface in one call. The product is taken in `size_t`, so 800 x 600 gives
// 480,000 entries, one per pixel, top row first.
std::vector<uint32_t> RawPixels(ISURFACE* s) {
    std::vector<LuPixel> pixels(static_cast<size_t>(s->Width()) * static_cast<size_t>(s->Height()));
    const RECT all{0, 0, s->Width(), s->Height()};
    EXPECT_TRUE(s->GetPixels(&all, pixels.data()));
    std::vector<uint32_t> out;
    for (const LuPixel& p : pixels) out.push_back(p.colour);
    return out;
}

std::string DuvexTest::Scratch(const std::string& name) const { return testfiles::ScratchPath(name); }

void WriteBmp24(const std::string& path, int w, int h, const PixelFn& colour) {
    WriteWholeFile(path, testfiles::Bmp24(w, h, colour));
}

void WriteBmp8(const std::string& path, int w, int h, const PixelFn& index, const std::vector<uint32_t>& palette) {
    WriteWholeFile(path, testfiles::Bmp8(w, h, index, palette));
}

void WritePng(const std::string& path, int w, int h, const PixelFn& colour) {
    EXPECT_TRUE(testfiles::WritePng(path, w, h, colour)) << "cannot write " << path;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) { return testfiles::ReadBytes(path); }

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(testfiles::WriteBytes(path, bytes)) << "cannot write " << path;
}

}  // namespace enginetest
