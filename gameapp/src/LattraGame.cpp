// The join of the level map and the framework: the order in which they start and stop.
#include "gameapp/LattraGame.h"

#include "common/WinApp.h"

bool LuLattraGame::Init() {
    if (!LuGameApp::Init()) return false;
    if (!LuLattra::Init(LuWinApp::RootDir())) {
        LuGameApp::Uninit();
        return false;
    }
    return true;
}

void LuLattraGame::Uninit() {
    LuLattra::Uninit();
    LuGameApp::Uninit();
}
