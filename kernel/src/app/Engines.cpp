// The render engine plug-ins: which one to use ("Engine" setting, Use3D), loading it with dlopen from
// the plug-in folder, making and initialising its engine (3D falling back to 2D once), and the engine
// questions that may come before there is a window.
#include "AppState.h"

#include "common/Files.h"
#include "common/Registry.h"
#include "common/WinApp.h"
#include "kernel/AppDetail.h"
#include "kernel/KernelDetail.h"
#include "kernel/MivorApp.h"
#include "kernel/Surface.h"
#include "sound/Sound.h"

#include <dlfcn.h>

namespace MIVOR::app {

namespace {

// The plug-ins' trace lines go to the kernel's trace.
void EngineTrace(const char* line) {
    if (line) MIVOR::DebugTrace("%s\n", line);
}

LuString PluginPath(int choice) {
    LuString folder = detail::PluginFolder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "RELEASE_" + (choice == kEngine3D ? "Trivex.so" : "Duvex.so");
}

// Makes sure the plug-in of `choice` is the loaded one. Every engine of the previous plug-in (and every
// engine surface) is released before it is unloaded.
bool LoadPlugin(int choice, LuString& error) {
    AppState& a = App();
    const LuString path = PluginPath(choice);
    if (a.library && a.loadedChoice == choice && a.loadedPath == path) return true;
    if (a.library) {
        if (a.spareEngine) a.spareEngine->Release();
        a.spareEngine = nullptr;
        detail::ReleaseEngine();
        dlclose(a.library);
        a.library = nullptr;
        a.createEngine = nullptr;
        a.loadedChoice = -1;
        a.loadedPath.clear();
    }
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = LuString::format("cannot load %s: %s", path.c_str(), why ? why : "unknown error");
        return false;
    }
    auto create = reinterpret_cast<CreateEngineFn>(dlsym(library, kCreateEngineSymbol));
    if (!create) {
        error = LuString::format("%s has no %s entry point", path.c_str(), kCreateEngineSymbol);
        dlclose(library);
        return false;
    }
    if (auto setTrace = reinterpret_cast<SetEngineTraceFn>(dlsym(library, kSetEngineTraceSymbol))) setTrace(EngineTrace);
    a.library = library;
    a.createEngine = create;
    a.loadedChoice = choice;
    a.loadedPath = path;
    return true;
}

// A new engine of `choice` (not initialised), or null with the reason in `error`.
IENGINE* MakeEngine(int choice, LuString& error) {
    if (choice == kEngine3D) platform::KeepGLLoaded();
    if (!LoadPlugin(choice, error)) {
        MIVOR::DebugTrace("%s\n", error.c_str());
        return nullptr;
    }
    MIVOR::DebugTrace("Creating %s engine\n", choice == kEngine3D ? "3D" : "2D");
    IENGINE* engine = App().createEngine();
    if (!engine) error = PluginPath(choice) + " made no engine";
    return engine;
}

// The running engine, or a temporary one of the chosen plug-in for one question (`temporary` says
// which: the caller releases it).
IENGINE* EngineToAsk(bool& temporary) {
    temporary = false;
    if (IENGINE* running = detail::Engine()) return running;
    AppState& a = App();
    if (a.spareEngine) return a.spareEngine;
    ResolveEngineChoice();
    LuString error;
    IENGINE* engine = MakeEngine(a.engineChoice, error);
    temporary = engine != nullptr;
    return engine;
}

}  // namespace

void ResolveEngineChoice() {
    AppState& a = App();
    if (a.engineChoice != kEngineUnset) return;
    const uint32_t stored = LuReg("Mivor").GetPut("Engine", static_cast<uint32_t>(a.engineDefault));
    a.engineChoice = stored < 2 ? static_cast<int>(stored) : a.engineDefault;
}

void LoadEngine() {
    AppState& a = App();
    ResolveEngineChoice();
    if (a.spareEngine) return;
    LuString error;
    // A 3D plug-in that makes no engine is dealt with when the engine is initialised (fallback to 2D).
    a.spareEngine = MakeEngine(a.engineChoice, error);
}

void InitializeEngine(bool windowed) {
    AppState& a = App();
    LuString error;
    IENGINE* engine = a.spareEngine ? a.spareEngine : MakeEngine(a.engineChoice, error);
    a.spareEngine = nullptr;
    const int bits = MIVOR::ScrBitsPerPixel();
    bool ok = engine && engine->Initialize(MIVOR::ScrXRes(), MIVOR::ScrYRes(), bits, windowed, a.window);
    if (!ok && a.engineChoice == kEngine3D) {
        MIVOR::DebugTrace("*********** Failed to initialize 3D engine, defaulting to 2D *********\n");
        if (engine) engine->Release();
        a.engineChoice = kEngine2D;
        error.clear();
        engine = MakeEngine(kEngine2D, error);
        ok = engine && engine->Initialize(MIVOR::ScrXRes(), MIVOR::ScrYRes(), bits, windowed, a.window);
    }
    if (!ok) {
        if (engine) engine->Release();
        throw LuFatalError(error.empty() ? LuString("Cannot start 2D engine")
                                         : LuString("Cannot start 2D engine\n") + error);
    }
    detail::AttachEngine(engine);
    a.engineRunning = a.engineChoice;
    a.supportsGdiClipping = engine->SupportsFullScreenGDIClipping();
    a.engineVersion = engine->VersionString();
    a.engineVersionRead = true;
}

}  // namespace MIVOR::app

namespace MIVOR::detail {

void SetPluginFolder(const LuString& folder) { app::App().pluginFolder = folder; }

void ForgetEngineChoice() { app::App().engineChoice = app::kEngineUnset; }

LuString PluginFolder() {
    const LuString& folder = app::App().pluginFolder;
    return folder.empty() ? COMMON::PluginDir() : folder;
}

}  // namespace MIVOR::detail

namespace MIVOR {

using app::App;

bool SupportsFullScreenGDIClipping() { return App().supportsGdiClipping; }

bool SupportsMusic() {
    // Asked before the start too (the start dialog's options): the audio device the start opens is
    // opened now, so that the answer does not change once the game runs.
    SOUND::OpenAudio();
    bool temporary = false;
    IENGINE* engine = app::EngineToAsk(temporary);
    const bool answer = engine && engine->SupportsMusic();
    if (temporary) engine->Release();
    return answer;
}

LuString EngineVersionString() {
    bool temporary = false;
    IENGINE* engine = app::EngineToAsk(temporary);
    if (engine) {
        App().engineVersion = engine->VersionString();
        App().engineVersionRead = true;
    }
    if (temporary) engine->Release();
    return App().engineVersion;
}

void Use3D(bool on) { App().engineChoice = on ? app::kEngine3D : app::kEngine2D; }

void Set3DAsDefault(bool on) { App().engineDefault = on ? app::kEngine3D : app::kEngine2D; }

int EngineDefault() { return App().engineDefault; }

int RunningEngine() { return detail::Engine() ? App().engineRunning : -1; }

}  // namespace MIVOR
