// LuLattraGame: an application that owns a level map. It starts the framework (and with it the
// kernel) and then the level map on the data folder; it stops the level map first and the framework
// last, so that every level object is gone before the kernel lets go of the display.
#pragma once

#include "gameapp/GameApp.h"
#include "levels/Lattra.h"

class LuLattraGame : public LuLattra, public LuGameApp {
public:
    explicit LuLattraGame(const char* name) : LuGameApp(name) {}

    // LuGameApp::Init, then LuLattra::Init(RootDir()). When the level map cannot start the framework is
    // stopped again and false returned.
    bool Init() override;
    // LuLattra::Uninit, then LuGameApp::Uninit.
    void Uninit() override;
};
