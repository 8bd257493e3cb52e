// The kernel test session: the software engine loaded and attached as the application would, and the
// picture files the tests load.
#include "KernelSession.h"

#include "DuvexPlugin.h"
#include "PictureFiles.h"
#include "TestFiles.h"
#include "engine/PluginEntry.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"

namespace kerneltest {

void KernelSession::SetUp() {
    // The kernel clock reads now_, so time moves only when a test calls Advance. The lambdas
    // capture this, and TearDown clears them before the fixture goes.
    MIVOR::detail::SetClock([this] { return now_; });
    MIVOR::detail::SetTraceSink([this](const char* message) { traces_.emplace_back(message); });
    MIVOR::EnableSafeLogging(true);
    Restart(true);
}

void KernelSession::TearDown() {
    // This undoes SetUp in reverse order: the engine goes before the trace sink and clock are
    // cleared.
    MIVOR::detail::ReleaseEngine();
    MIVOR::detail::ResetSceneState();
    MIVOR::EnableSafeLogging(false);
    MIVOR::detail::SetTraceSink({});
    MIVOR::detail::SetClock({});
}

void KernelSession::Restart(bool windowed) {
    // Releasing first lets Restart run on a live session.
    MIVOR::detail::ReleaseEngine();
    CreateEngineFn create = testsupport::DuvexEntry();
    // ASSERT_ in a void helper returns only from Restart, so the calling test goes on unless it
    // checks HasFatalFailure.
    ASSERT_NE(create, nullptr);
    IENGINE* engine = create();
    ASSERT_NE(engine, nullptr);
    // The mode is applied before Initialize, which takes the resolution and depth from it.
    MIVOR::SetDispMode(MIVOR::DISPLAY_800_600_16);
    MIVOR::detail::ApplyDisplayMode();
    MIVOR::detail::ResetSceneState();
    if (!engine->Initialize(MIVOR::ScrXRes(), MIVOR::ScrYRes(), MIVOR::ScrBitsPerPixel(), windowed, nullptr)) {
        // The engine is not attached yet, so it is released here.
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
    // For fps 50 the clock moves 200 ms, and ten flips in 200 ms are 50 per second. A rate that
    // does not divide 10000 loses the remainder.
    Advance(static_cast<uint32_t>(10000 / fps));
    for (int i = 0; i < 10; ++i) MIVOR::Flip();
    ASSERT_EQ(MIVOR::FramesPerSecond(), fps);
}

uint32_t KernelSession::At(const LuSurface& s, int x, int y) const {
    // The sentinel colour comes back when GetPixel fails, alongside the reported failure.
    LuPixel p{0xDEADBEEF, -1};
    EXPECT_TRUE(s.GetPixel(x, y, p)) << "pixel " << x << "," << y;
    return p.colour;
}

uint32_t KernelSession::Back(int x, int y) const { return At(MIVOR::BackBuffer(), x, y); }
uint32_t KernelSession::Front(int x, int y) const { return At(MIVOR::detail::FrontBuffer(), x, y); }

::testing::AssertionResult KernelSession::AreaIs(const LuSurface& s, const CRect& area,
                                                 const std::function<uint32_t(int, int)>& colour) const {
    // GetPixels fills the area row by row, left to right, which is the order i walks below.
    std::vector<LuPixel> pixels(static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height()));
    if (!s.GetPixels(area, pixels.data())) return ::testing::AssertionFailure() << "cannot read the area";
    size_t i = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x, ++i) {
            // The callback gives 0x00BBGGRR and is compared as the 16-bit screen's raw value. For
            // example, Rgb(255, 0, 0) compares as 0xF800.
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

// Only exact, whole messages match.
bool KernelSession::Traced(const std::string& text) const {
    for (const std::string& t : traces_) {
        if (t == text) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Picture files

namespace {

std::string Save(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = Scratch(name);
    // A failed write is a non-fatal failure, and the path is still returned.
    EXPECT_TRUE(testfiles::WriteBytes(path, bytes)) << "cannot write " << path;
    return path;
}

}  // namespace

std::string WriteBmp24(const std::string& name, int w, int h, const PixelFn& colour) {
    return Save(name, testfiles::Bmp24(w, h, colour));
}

std::string WriteAlphaMask(const std::string& name, int w, int h, const PixelFn& opacity) {
    // With Bmp8's default grey ramp, each byte is both the palette index and its grey level.
    return Save(name, testfiles::Bmp8(w, h, opacity));
}

std::string WritePng(const std::string& name, int w, int h, const PixelFn& colour) {
    const std::string path = Scratch(name);
    EXPECT_TRUE(testfiles::WritePng(path, w, h, colour)) << "cannot write " << path;
    return path;
}

}  // namespace kerneltest
