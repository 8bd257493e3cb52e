// What the board, its rules and the saved games ask of the application: drawing, sounds, buttons,
// history, statistics and the game's choices.
#include <algorithm>

#include "app/Roviz.h"
#include "kernel/Mivor.h"

// ---- The layout file ---------------------------------------------------------------------------------

LuString Roviz::LayoutParams::GetParameter(const LuString& name, const LuString& def) {
    return game_.LuLattra::GetParameter(name, def);
}

LuString Roviz::LayoutParams::LayoutFile() const { return game_.LevelFile(game_.CurrentLevel()); }

// ---- BOARD::IBOARDHOST -------------------------------------------------------------------------------

void Roviz::RedrawArea(const LuRect& area) { main_.RedrawArea(area); }

// The partial redraw finds the queued tiles by their redraw counters.
void Roviz::QueueRedraw(int) {}

void Roviz::Flip() { MIVOR::SpriteFlip(); }

void Roviz::RefreshStatus() { main_.DrawStatus(); }

void Roviz::PlaySound(const char* name) { resources_.PlaySound(name); }

void Roviz::StopMusic() { LuMidi::StopAll(); }

void Roviz::StartRemovalSprites(const ROVIZ_TILE& first, const ROVIZ_TILE& second) {
    resources_.Removal(0).Start(first.x, first.y, static_cast<unsigned>(first.face));
    resources_.Removal(1).Start(second.x, second.y, static_cast<unsigned>(second.face));
}

void Roviz::ShowShuffleHighlight(bool show) { main_.ShowShuffleHighlight(show); }

void Roviz::EnableButton(BOARD::BoardButton button, bool enable) {
    switch (button) {
        case BOARD::BoardButton::Shuffle: main_.Button(MainScreen::kShuffle).Enable(enable); break;
        case BOARD::BoardButton::Hint: main_.Button(MainScreen::kHint).Enable(enable); break;
        case BOARD::BoardButton::Undo: main_.Button(MainScreen::kUndo).Enable(enable); break;
        case BOARD::BoardButton::Redo: main_.Button(MainScreen::kRedo).Enable(enable); break;
    }
}

void Roviz::PushUndo() { game_.History().PushUndo(); }

void Roviz::ClearUndo() { game_.History().ClearUndo(); }

bool Roviz::KeepsHistoryAtGameOver() const {
    if (GameType() == static_cast<int32_t>(BOARD::GameType::PuzzleGame)) return true;
    // A lost game that offers Undo keeps its history: the advice after the loss names Undo presses,
    // and they must work.
    return main_.IsRegistered(MainScreen::kUndo) && !game_.Board().BoardCleared();
}

bool Roviz::QualifiesForBestTimes() {
    // A replayed or chosen deal was known before the clock started: it counts as a game, not a record.
    if (dealKnown_) return false;
    return statistics_.QualifiesForBestTimes(GameKind(), game_.Play().GameOver(), game_.Board().BoardCleared(),
                                             game_.Clock().Seconds());
}

void Roviz::PostStatisticsButton() { PostButton(&main_.Button(MainScreen::kStatistics)); }

void Roviz::RecordGame() {
    statistics_.RecordGame(GameKind(), game_.Board().BoardCleared(), game_.Clock().Seconds());
}

void Roviz::UncountLoss() { statistics_.WithdrawLoss(GameKind()); }

void Roviz::ErrorMessage(const LuString& text) { MIVOR::ErrorMessage(text.c_str()); }

uint32_t Roviz::Ticks() const { return MIVOR::GetTickCount(); }

void Roviz::Trace(const LuString& text) { MIVOR::Log(text.c_str()); }

// ---- BOARD::ISAVEDGAMEHOST -----------------------------------------------------------------------------

LuString Roviz::GameTypeName() const { return BOARD::GameTypeName(GameType(), wildcard_); }

BOARD::SAVED_CHOICES Roviz::Choices() const {
    BOARD::SAVED_CHOICES choices;
    choices.tileSet = settings_.choices.ResolvedTileSet();
    choices.background = settings_.choices.ResolvedBackground();
    choices.levelFirst = CurrentLevel().skill;
    choices.levelSecond = CurrentLevel().level;
    choices.currentPuzzle = currentPuzzle_;
    return choices;
}

bool Roviz::ChoicesValid(const BOARD::SAVED_CHOICES& choices) const {
    const auto entry = [](int32_t v) { return v >= 0 && v < ChoiceRecord::kEntries; };
    return entry(choices.tileSet) && entry(choices.background) && choices.currentPuzzle >= 0 &&
           Exists(LEVEL{choices.levelFirst, choices.levelSecond});
}

void Roviz::ApplyChoices(const BOARD::SAVED_CHOICES& choices) {
    settings_.choices.SetResolved(choices.tileSet, choices.background);
    currentPuzzle_ = choices.currentPuzzle;
    SetCurrLevel(LEVEL{choices.levelFirst, choices.levelSecond});
    // The loaded game is the game now: the next entry to its screen resumes it.
    newDealRequested_ = false;
}

void Roviz::ClearRedrawQueue() {
    for (ROVIZ_TILE& tile : game_.Board().Tiles()) tile.redraw = 0;
}

void Roviz::KeepPictures() { settings_.choices.KeepPictures(); }

void Roviz::PlayGameMusic(int piece) { resources_.PlayGameMusic(piece); }
