// What the dialog tests of the framework share: a data folder of their own (build number, logo,
// instructions page, sound effects), environment variables set for a scope, and an application whose
// slots the tests choose.
#pragma once

#include "gameapp/GameApp.h"
#include "gameapp/SinglePlayerGameApp.h"

#include "ScopedEnv.h"

#include <functional>
#include <string>
#include <vector>

namespace dialogtest {

using testfiles::ScopedEnv;

struct DataFolder {
    const char* build = "417 (0123abc)\n";  // null: no build-number file
    bool instructions = true;
    // Files of "Sounds/"; the effects are short sine tones, anything else a line of text.
    std::vector<std::string> sounds = {"Buffer Stuffer.wav", "Click.WAV", "Error.tgw", "Tile Matched.tgw",
                                       "readme.txt"};
};

// Makes the folder (below the test's scratch folder) and answers its path, ending with '/'. The logo
// is 40 x 20 pixels.
std::string MakeDataFolder(const std::string& name, const DataFolder& contents = {});

// The framework's application with the slots' answers in members.
template <class Base>
class SlotApp : public Base {
public:
    SlotApp() : Base("Sorvaly Test") {}
    bool OffersEngineChoice() override { return engineChoice; }
    bool ShowsAdvancedButton() override { return advancedButton; }
    bool HidesInstructionsButton() override { return hideInstructions; }
    void OnAdvanced() override {
        ++advancedCalls;
        if (onAdvanced) {
            onAdvanced();
        } else {
            Base::OnAdvanced();
        }
    }

    bool engineChoice = false;
    bool advancedButton = false;
    bool hideInstructions = false;
    int advancedCalls = 0;
    std::function<void()> onAdvanced;
};

using DialogApp = SlotApp<LuGameApp>;
using PlayerApp = SlotApp<LuSinglePlayerGameApp>;

}  // namespace dialogtest
