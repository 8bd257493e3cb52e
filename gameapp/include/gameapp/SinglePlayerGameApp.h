// LuSinglePlayerGameApp: a framework application for games that keep progress per player. Its options
// dialog (LuOptionsDlg) adds the player controls (new, rename, delete, clear history) to the basic
// options; the game reads and writes the current player's progress strings here. See Players.h for the
// files.
#pragma once

#include "gameapp/GameApp.h"

class LuSinglePlayerGameApp : public LuGameApp {
public:
    explicit LuSinglePlayerGameApp(const char* name) : LuGameApp(name) {}

    // "Params"/"Name" of the current player's file ("" when it has none or cannot be read).
    LuString PlayerName();
    // "Progress"/key of the current player's file ("" when absent).
    LuString GetProgressString(const LuString& key);
    // Stores "CurrentPlayerFile" with its default when absent, then "Progress"/key = value in the
    // current player's file (the default player's file is made first when missing). A file that cannot
    // be read as a player file is left untouched: the player is warned and the value is not stored.
    void SetProgressString(const LuString& key, const LuString& value);
    // The path of the current player's file.
    LuString CurrentPlayerPath() const;

    // The framework's start dialog and the options dialog with the player controls.
    LuDirectXDialog* GetStartDialog() override;
    LuDirectXDialog* GetOptionsDialog() override;
};
