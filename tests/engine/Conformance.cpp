// The conformance fixture: both plug-ins, and the engines' differences as the kernel sees them.
#include "Conformance.h"

#include "TestFiles.h"

#include <dlfcn.h>

#include <cstdlib>
#include <map>

namespace enginetest {

const EngineTraits& DuvexTraits() {
    static const EngineTraits traits{"Duvex", "RELEASE_Duvex.so", true, true, true, false, "Software 2D engine",
                                     true, true, true, true, 0, 128, false, false};
    return traits;
}

const EngineTraits& TrivexTraits() {
    static const EngineTraits traits{"Trivex", "RELEASE_Trivex.so", false, false, false, true, "OpenGL 3D engine",
                                     false, false, false, false, 256, 129, true, true};
    return traits;
}

void* PluginSymbol(const std::string& file, const char* symbol) {
    static std::map<std::string, void*> libraries;
    void*& library = libraries[file];
    if (!library) {
        const char* dir = std::getenv("SORVALY_BIN_DIR");
        const std::string path = std::string(dir ? dir : ".") + "/" + file;
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
            return nullptr;
        }
    }
    void* found = dlsym(library, symbol);
    if (!found) ADD_FAILURE() << file << " has no " << symbol;
    return found;
}

const TrivexHooks& TrivexHooksOf() {
    static const TrivexHooks none{};
    auto fn = reinterpret_cast<TrivexTestHooksFn>(PluginSymbol(TrivexTraits().file, kTrivexTestHooksSymbol));
    return fn ? *fn() : none;
}

void ConformanceTest::SetUp() {
    auto create = reinterpret_cast<CreateEngineFn>(PluginSymbol(Traits().file, kCreateEngineSymbol));
    ASSERT_NE(create, nullptr);
    engine_ = create();
    ASSERT_NE(engine_, nullptr);
    ASSERT_TRUE(engine_->Initialize(800, 600, 32, true, nullptr)) << Traits().name;
}

void ConformanceTest::TearDown() {
    for (ISURFACE* s : surfaces_) s->Release();
    surfaces_.clear();
    if (engine_) engine_->Release();
    engine_ = nullptr;
}

ISURFACE* ConformanceTest::Make(int w, int h) {
    ISURFACE* s = nullptr;
    EXPECT_TRUE(engine_->CreateSurface(&s));
    if (!s) return nullptr;
    surfaces_.push_back(s);
    EXPECT_TRUE(s->Create(static_cast<unsigned>(w), static_cast<unsigned>(h)));
    return s;
}

void ConformanceTest::Fill(ISURFACE* s, uint32_t colour) {
    s->DrawRect(RECT{0, 0, s->Width(), s->Height()}, colour, colour);
}

LuPixel ConformanceTest::At(ISURFACE* s, int x, int y) { return PixelAt(s, x, y); }

std::vector<uint32_t> ConformanceTest::Colours(ISURFACE* s) { return RawPixels(s); }

std::string ConformanceTest::Scratch(const std::string& name) const { return testfiles::ScratchPath(name); }

std::string EngineName(const ::testing::TestParamInfo<const EngineTraits*>& info) { return info.param->name; }

}  // namespace enginetest
