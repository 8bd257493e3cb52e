// Loading and playing the game's pictures, fonts, sounds and music.
#include "app/GameResources.h"

#include <cstdio>

#include "common/Files.h"
#include "common/WinApp.h"
#include "kernel/Mivor.h"
#include "places/ScreenPlaces.h"

namespace {

// The status font's characters, in the order of its picture.
constexpr const char* kStatusCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?:/-% ";

// The buttons' sounds, which every screen plays. The other effects are read when first played
// (PlaySound): the tools', the game-over and the clock's sounds are never heard in most sessions, and
// together with the rest they hold close to a megabyte of samples.
constexpr const char* kSounds[] = {"Button Click.tgw", "Button Mouseover.tgw"};

void Missing(const char* file) { MIVOR::DebugTrace("Cannot load %s\n", file); }

// Loads and hides a sprite (sprites show themselves when loaded).
template <typename... Args>
void LoadHidden(LuSprite& sprite, const char* file, Args... args) {
    if (!sprite.Init(file, args...)) Missing(file);
    sprite.SetZPos(GameResources::kSpriteDepth);
    sprite.Hide();
}

// Loads a picture the first time it is asked for.
LuOverlay& LoadOnce(LuOverlay& overlay, const char* file, bool transparent) {
    if (!overlay.IsInitialized() && !overlay.Init(file, transparent)) Missing(file);
    return overlay;
}

// The end-of-game boards stand at the same place over the board.
LuOverlay& EndBoard(LuOverlay& overlay, const char* file) {
    if (!overlay.IsInitialized() && LoadOnce(overlay, file, true).IsInitialized()) overlay.SetScreenPos(270, 118);
    return overlay;
}

}  // namespace

void RemovalSprite::Start(int x, int y, unsigned face) {
    if (!IsInitialized()) return;
    SetCurrentImage(face);
    SetScreenPos(x, y);
    Show();
    const int distance = y + static_cast<int>(FrameHeight()) + 10;
    MoveTo(x, -static_cast<int>(FrameHeight()) - 10, static_cast<unsigned>(distance * 1000 / 200));
}

void RemovalSprite::Park() {
    SetTrajectory(nullptr);
    StopMoving();
    SetScreenPos(-100, -100);
    Hide();
}

void RemovalSprite::OnMoveComplete() { Park(); }

GameResources::GameResources() : gameSaved_(0), fx_{LuSprite(0), LuSprite(0)}, spare_(0) {}

GameResources::~GameResources() = default;

bool GameResources::LoadPictures() {
    pointer_.Init();
    if (!shadow_.Init("shadow.bmp", "shadow_mask.bmp", 8, 1, 8)) Missing("shadow.bmp");
    shadow_.ClipToPlayfield(true);
    if (!shader_.Init("shader.bmp", true, 5, 1, 5)) Missing("shader.bmp");
    shader_.Surface().SetAlpha(90);
    shader_.ClipToPlayfield(true);
    if (!selector_.Init("selector.bmp", true, 10, 3, 30)) Missing("selector.bmp");
    selector_.Surface().SetAlpha(65);
    selector_.ClipToPlayfield(true);
    if (!hintBorder_.Init("hintborder.bmp", true, 3, 1, 3)) Missing("hintborder.bmp");
    hintBorder_.ClipToPlayfield(true);
    if (!focusFrame_.Init("focusframe.bmp", true)) Missing("focusframe.bmp");
    focusFrame_.ClipToPlayfield(true);
    if (!selectedRim_.Init("selectedrim.bmp", true)) Missing("selectedrim.bmp");
    selectedRim_.ClipToPlayfield(true);
    for (LuSprite& fx : fx_) LoadHidden(fx, "fx.bmp", "fx_mask.bmp", 10, 1, 10);
    LoadHidden(gameSaved_, "loadgame\\game_saved.bmp", true, 1, 1, 1);
    LoadHidden(nothingSaved_, "loadgame\\nothing_saved.bmp", true, 1, 1, 1);

    const bool fonts = black_.Init("font\\mono.bmp", kStatusCharacters) &&
                       white_.Init("font\\mono.bmp", kStatusCharacters);
    if (!fonts) {
        Missing("font\\mono.bmp");
        return false;
    }
    black_.SetColor(0);
    white_.SetColor(0xFFFFFF);
    return true;
}

LuOverlay& GameResources::EndWin() { return EndBoard(endWin_, "endgamewin.bmp"); }

LuOverlay& GameResources::EndLose() { return EndBoard(endLose_, "endgamelose.bmp"); }

LuOverlay& GameResources::Scroll() { return LoadOnce(scroll_, "scroll.jpg", false); }

LuOverlay& GameResources::Rock() { return LoadOnce(rock_, "rock.jpg", false); }

LuString GameResources::SoundPath(const LuString& name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))) return name;
    return COMMON::ResolvePath("Sounds\\" + name, LuWinApp::RootDir());
}

void GameResources::LoadSounds() {
    auto load = [this](const char* name) {
        if (sounds_.count(name)) return;
        auto wave = std::make_unique<LuWave>();
        if (!wave->Create(SoundPath(name))) Missing(name);
        sounds_[name] = std::move(wave);
    };
    for (const char* name : kSounds) load(name);
}

void GameResources::LoadMusic() {
    intro_.Init();
    if (!intro_.LoadSong(SoundPath("intro.rmi"))) Missing("intro.rmi");
    // The game pieces are loaded when one is played: each tune holds a synthesiser with its own copy
    // of the sound font, so keeping all seven would cost some 40 MiB.
    playing_.Init();
    playingPiece_ = -1;
}

void GameResources::PlaySound(const LuString& name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        auto wave = std::make_unique<LuWave>();
        if (!wave->Create(SoundPath(name))) Missing(name.c_str());
        it = sounds_.emplace(name, std::move(wave)).first;
    }
    // The trace tells what the player heard (bug reports, and the tests that check a sound).
    MIVOR::DebugTrace("Effect %s\n", name.c_str());
    if (it->second->IsLoaded()) it->second->Play(0, 0, 0);
}

LuWave* GameResources::Sound(const LuString& name) {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second.get();
}

void GameResources::PlayIntroMusic() {
    if (intro_.IsLoaded()) intro_.Play(1, 0, 0, 0);
}

void GameResources::PlayGameMusic(int piece) {
    if (piece < 0 || piece > 6) piece = 0;
    if (piece != playingPiece_) {
        char name[32];
        std::snprintf(name, sizeof name, "playing%d.rmi", piece + 1);
        playingPiece_ = playing_.LoadSong(SoundPath(name)) ? piece : -1;
        if (playingPiece_ < 0) Missing(name);
    }
    if (playingPiece_ >= 0) playing_.Play(1, 0, 0, 0);
}

void GameResources::LoadTileSet(int index) {
    char file[32];
    std::snprintf(file, sizeof file, "tiles\\%d.png", index);
    if (tileSetFile_ == file) return;
    tileSetFile_ = file;
    if (!tiles_.Init(file, true, kTileColumns, kTileRows, kTileFrames)) Missing(file);
    tiles_.ClipToPlayfield(true);
    // The second removal sprite and the spare share the first one's translucent image.
    if (removal_[0].Init(file, true, kTileColumns, kTileRows, kTileFrames)) removal_[0].Surface().SetAlpha(40);
    removal_[1].Init(removal_[0], false);
    for (RemovalSprite& sprite : removal_) sprite.SetZPos(kSpriteDepth);
    if (!spareMade_) {
        spareMade_ = true;
        if (spare_.Init(removal_[0], false)) spare_.SetScreenPos(PLACES::kHolderAt.x, PLACES::kHolderAt.y);
        spare_.SetZPos(kSpriteDepth);
        spare_.Hide();
    }
    for (RemovalSprite& sprite : removal_) sprite.Park();
}

void GameResources::LoadBackground(int index) {
    char file[40];
    std::snprintf(file, sizeof file, "backgrounds\\%d.jpg", index);
    if (backgroundFile_ == file) return;
    backgroundFile_ = file;
    if (!background_.Init(file, false)) Missing(file);
    background_.SetScreenPos(130, 0);
}

void GameResources::StatusText(const char* text, int x, int y) {
    black_.OutText(text, static_cast<unsigned>(x + 2), static_cast<unsigned>(y + 2));
    white_.OutText(text, static_cast<unsigned>(x), static_cast<unsigned>(y));
}
