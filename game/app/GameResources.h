// The pictures, fonts, sounds and music the game loads once at start-up, the tile set and background
// of the current game (reloaded only when their file changes), and the sprites that carry matched
// tiles away.
//
// Ownership: everything here belongs to the application object and lives from Init to the end of the
// run. Overlays used to draw the board are not registered in the scene: the main screen draws them
// itself. The sprites are registered (the kernel draws them) and stay hidden until used.
#pragma once

#include <map>
#include <memory>

#include "app/GamePointer.h"
#include "common/LuString.h"
#include "kernel/Font.h"
#include "kernel/Overlay.h"
#include "kernel/Sprite.h"
#include "kernel/TiledOverlay.h"
#include "sound/Sound.h"

// A tile face that rises from where a matched tile stood, then disappears.
class RemovalSprite : public LuSprite {
public:
    RemovalSprite() : LuSprite(0) {}
    // Shows `face` at (x, y) and moves it straight up at 200 pixels per second until it is off screen.
    void Start(int x, int y, unsigned face);
    void Park();
    void OnMoveComplete() override;
};

class GameResources {
public:
    // Faces of a tile set: 9 columns by 5 rows.
    static constexpr int kTileColumns = 9;
    static constexpr int kTileRows = 5;
    static constexpr int kTileFrames = 45;
    // The depth of the game's sprites.
    static constexpr int kSpriteDepth = 10;

    GameResources();
    ~GameResources();
    GameResources(const GameResources&) = delete;
    GameResources& operator=(const GameResources&) = delete;

    // The pictures of the main screen and the two status fonts (every missing file is reported in the
    // trace); false when the fonts cannot be made.
    bool LoadPictures();
    // The buttons' effects (every other effect is loaded when first played), and the intro tune (the
    // game pieces are loaded when played).
    void LoadSounds();
    void LoadMusic();

    // Tile set and background: loaded only when the file differs from the one loaded last.
    void LoadTileSet(int index);
    void LoadBackground(int index);

    // Plays an effect of the sounds folder by its file name; unknown names are loaded on first use.
    void PlaySound(const LuString& name);
    // The loaded effect of that name (null when it is not one of the game's).
    LuWave* Sound(const LuString& name);
    void PlayIntroMusic();
    // Game piece 0..6.
    void PlayGameMusic(int piece);

    // The status texts: black at (x + 2, y + 2), then white at (x, y), onto the back buffer.
    void StatusText(const char* text, int x, int y);

    GamePointer& Pointer() { return pointer_; }
    LuTiledOverlay& Tiles() { return tiles_; }
    LuOverlay& Background() { return background_; }
    LuTiledOverlay& Shadow() { return shadow_; }
    LuTiledOverlay& Shader() { return shader_; }
    LuTiledOverlay& Selector() { return selector_; }
    LuTiledOverlay& HintBorder() { return hintBorder_; }
    // The frame round the tile the keyboard focus is on, and the rim round a selected tile (the
    // selection mark is translucent, the rim is not).
    LuOverlay& FocusFrame() { return focusFrame_; }
    LuOverlay& SelectedRim() { return selectedRim_; }
    // The end-of-game boards, loaded when a game first ends: some 170 KiB each.
    LuOverlay& EndWin();
    LuOverlay& EndLose();
    LuSprite& GameSaved() { return gameSaved_; }
    LuSprite& NothingSaved() { return nothingSaved_; }
    LuSprite& Fx(int i) { return fx_[i]; }
    // Full-screen backgrounds for a variation's own screens, loaded when first asked for: none of the
    // standard screens shows them, and each holds a screen's worth of pixels.
    LuOverlay& Scroll();
    LuOverlay& Rock();
    RemovalSprite& Removal(int i) { return removal_[i]; }
    // The third copy of the tile set, at (35, 151), for the variations that show a face in the column.
    LuSprite& SpareTile() { return spare_; }
    LuMonoFont& BlackFont() { return black_; }
    LuMonoFont& WhiteFont() { return white_; }

    // The sound file path: relative names lie in the data folder's "Sounds".
    static LuString SoundPath(const LuString& name);

private:
    GamePointer pointer_;
    LuTiledOverlay tiles_;
    LuOverlay background_;
    LuTiledOverlay shadow_;
    LuTiledOverlay shader_;
    LuTiledOverlay selector_;
    LuTiledOverlay hintBorder_;
    LuOverlay focusFrame_;
    LuOverlay selectedRim_;
    LuOverlay endWin_;
    LuOverlay endLose_;
    LuSprite gameSaved_;
    LuSprite nothingSaved_;
    LuSprite fx_[2];
    LuOverlay scroll_;
    LuOverlay rock_;
    RemovalSprite removal_[2];
    LuSprite spare_;
    bool spareMade_ = false;
    LuMonoFont black_;
    LuMonoFont white_;
    LuString tileSetFile_;
    LuString backgroundFile_;
    std::map<LuString, std::unique_ptr<LuWave>> sounds_;
    LuMidi intro_;
    LuMidi playing_;         // the game piece loaded last
    int playingPiece_ = -1;
};
