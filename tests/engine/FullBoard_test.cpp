// A full board drawn by both engines from the same scene, with the game's own pictures (names below the
// data folder's "Pictures", as the game gives them): background,
// 144 tiles in four layers, each with its soft shadow (an alpha-masked sheet) and its face (a keyed
// sheet). At 32 bits per pixel the two frames must agree within two steps per channel: the GPU rounds
// each alpha blend where the software engine truncates, and where shadows overlap two blends add up. With SORVALY_SCREENSHOT_DIR set, the two frames
// are written there side by side.
#include "Conformance.h"

#include "PictureFiles.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace enginetest {
namespace {

struct Frame {
    std::vector<uint32_t> colours;  // 0x00RRGGBB
    std::string error;
};

ISURFACE* MakeSurface(IENGINE* engine, std::vector<ISURFACE*>& made, int w, int h) {
    ISURFACE* s = nullptr;
    if (!engine->CreateSurface(&s) || !s) return nullptr;
    made.push_back(s);
    if (!s->Create(static_cast<unsigned>(w), static_cast<unsigned>(h))) return nullptr;
    return s;
}

// Draws the scene with the engine of `traits` into an 800 x 600 surface and reads it back.
Frame DrawBoard(const EngineTraits& traits) {
    Frame frame;
    auto create = reinterpret_cast<CreateEngineFn>(PluginSymbol(traits.file, kCreateEngineSymbol));
    IENGINE* engine = create ? create() : nullptr;
    if (!engine || !engine->Initialize(800, 600, 32, true, nullptr)) {
        frame.error = std::string(traits.name) + " does not start";
        if (engine) engine->Release();
        return frame;
    }
    std::vector<ISURFACE*> made;
    ISURFACE* screen = MakeSurface(engine, made, 800, 600);
    ISURFACE* background = MakeSurface(engine, made, 670, 600);
    ISURFACE* tiles = MakeSurface(engine, made, 432, 300);
    ISURFACE* shadows = MakeSurface(engine, made, 432, 66);
    const bool loaded =
        screen && background && tiles && shadows &&
        background->CopyDIBToSurface("backgrounds/0.jpg", false, false) &&
        tiles->CopyDIBToSurface("tiles/0.png", true, false) &&
        shadows->CopyDIBToSurface("shadow.bmp", "shadow_mask.bmp", false);
    if (!loaded) {
        frame.error = std::string(traits.name) + ": the pictures do not load";
    } else {
        screen->DrawRect(RECT{0, 0, 800, 600}, 0x402010, 0x402010);
        screen->BltFast(background, 65, 0, nullptr);
        // Four layers: 12 x 8, 6 x 6, 3 x 3 and 3 in a row; each layer up and left of the one below.
        struct Layer {
            int columns, rows, firstColumn, firstRow;
        };
        const Layer layers[] = {{12, 8, 0, 0}, {6, 6, 3, 1}, {3, 3, 4, 2}, {3, 1, 4, 3}};
        int face = 0;
        for (int level = 0; level < 4; ++level) {
            const Layer& l = layers[level];
            for (int row = 0; row < l.rows; ++row) {
                for (int col = 0; col < l.columns; ++col) {
                    const int x = 130 + (l.firstColumn + col) * 44 - level * 5;
                    const int y = 90 + (l.firstRow + row) * 48 - level * 5;
                    const RECT shadow{(face % 8) * 54, 0, (face % 8) * 54 + 54, 66};
                    screen->BltFast(shadows, x - 3, y - 6, &shadow);
                    const RECT tile{(face % 9) * 48, (face / 9 % 6) * 50, (face % 9) * 48 + 48, (face / 9 % 6) * 50 + 50};
                    screen->BltFast(tiles, x, y, &tile);
                    ++face;
                }
            }
        }
        std::vector<LuPixel> pixels(800 * 600);
        const RECT all{0, 0, 800, 600};
        if (screen->GetPixels(&all, pixels.data())) {
            for (const LuPixel& p : pixels) frame.colours.push_back(p.colour);
        } else {
            frame.error = std::string(traits.name) + ": the frame cannot be read";
        }
    }
    for (ISURFACE* s : made) s->Release();
    engine->Release();
    return frame;
}

TEST(FullBoard, BothEnginesDrawTheSameFrame) {
    const Frame software = DrawBoard(DuvexTraits());
    const Frame gl = DrawBoard(TrivexTraits());
    ASSERT_TRUE(software.error.empty()) << software.error;
    ASSERT_TRUE(gl.error.empty()) << gl.error;
    ASSERT_EQ(software.colours.size(), gl.colours.size());
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < gl.colours.size(); ++i) {
        int most = 0;
        for (int shift : {0, 8, 16}) {
            most = std::max(most, std::abs(static_cast<int>(software.colours[i] >> shift & 0xFF) -
                                           static_cast<int>(gl.colours[i] >> shift & 0xFF)));
        }
        worst = std::max(worst, most);
        if (most) ++differing;
    }
    EXPECT_LE(worst, 2) << differing << " pixels differ";
    // Only the blended shadow edges may differ at all.
    EXPECT_LT(differing, gl.colours.size() / 10);
    // The scene drew something: the tiles' faces are there (not a frame of the background colour).
    EXPECT_GT(std::count_if(gl.colours.begin(), gl.colours.end(), [](uint32_t c) { return c != 0x402010; }), 400000);

    if (const char* dir = std::getenv("SORVALY_SCREENSHOT_DIR")) {
        const std::string path = std::string(dir) + "/engines-full-board.png";
        EXPECT_TRUE(testfiles::WritePng(path, 1610, 600, [&](int x, int y) -> uint32_t {
            if (x >= 800 && x < 810) return 0xFFFFFF;
            const std::vector<uint32_t>& from = x < 800 ? software.colours : gl.colours;
            const uint32_t c = from[static_cast<size_t>(y) * 800 + static_cast<size_t>(x < 800 ? x : x - 810)];
            return (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16;  // to 0x00BBGGRR
        })) << path;
    }
}

}  // namespace
}  // namespace enginetest
