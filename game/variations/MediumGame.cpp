// MAHJONGG_MEDIUM.
#include "variations/MediumGame.h"

#include <utility>

#include "app/Roviz.h"

namespace {

constexpr int kIndicatorX[3] = {16, 47, 78};
constexpr int kHintIndicatorY = 80;
constexpr int kShuffleIndicatorY = 163;

}  // namespace

MediumGame::MediumGame(Roviz& game, const VARIATION& variation) : GameScreen(game, variation) {}

void MediumGame::ScreenInit() {
    for (int i = 0; i < 2 * kAllowance; ++i) {
        indicators_[i].Init("buttons\\animIndicator.bmp", true, 2, 1, 2);
        indicators_[i].SetScreenPos(kIndicatorX[i % kAllowance], i < kAllowance ? kHintIndicatorY : kShuffleIndicatorY);
        indicators_[i].Hide();
    }
}

void MediumGame::InstallHooks() {
    GameScreen::InstallHooks();
    BOARD::SavedGames& saves = Game().Saves();
    saves.SetSaveExtraHook(saves.OwnDataSaveHook([this](BOARD::SaveWriter& out) {
        out.PutInt32(hintsUsed_);
        out.PutInt32(shufflesUsed_);
    }));
    using Used = std::pair<int32_t, int32_t>;  // hints, shuffles
    saves.SetLoadExtraHook(saves.OwnDataLoadHook<Used>(
        [](BOARD::SaveReader& in, const BOARD::SAVED_COMMON&, Used& used, LuString& why) {
            if (!in.ReadInt32(used.first) || !in.ReadInt32(used.second)) {
                why = "the hint and shuffle counts are cut short";
                return false;
            }
            if (used.first < 0 || used.first > kAllowance || used.second < 0 || used.second > kAllowance) {
                why = LuString::format("%d hints and %d shuffles used, expected 0..%d", used.first, used.second,
                                       kAllowance);
                return false;
            }
            return true;
        },
        [this](Used& used) {
            hintsUsed_ = used.first;
            shufflesUsed_ = used.second;
            ShowAllowances();
        }));
}

void MediumGame::NewGame() {
    GameScreen::NewGame();
    hintsUsed_ = 0;
    shufflesUsed_ = 0;
}

void MediumGame::ShowAllowances() {
    for (int i = 0; i < 2 * kAllowance; ++i) {
        const int32_t used = i < kAllowance ? hintsUsed_ : shufflesUsed_;
        indicators_[i].SetCurrentImage((i % kAllowance) < used ? 1 : 0);
    }
    MainScreen& main = Game().Main();
    main.Button(MainScreen::kHint).Enable(hintsUsed_ != kAllowance);
    main.Button(MainScreen::kShuffle).Enable(shufflesUsed_ != kAllowance);
}

void MediumGame::ShowExtras() {
    MainScreen& main = Game().Main();
    main.PlaceButton(MainScreen::kHint, 16, 30);
    main.PlaceButton(MainScreen::kShuffle, 16, 113);
    for (LuTiledOverlay& light : indicators_) {
        light.Show();
        light.RegisterThis();
    }
    ShowAllowances();
}

void MediumGame::HideExtras() {
    MainScreen& main = Game().Main();
    main.PlaceButton(MainScreen::kHint, 9, 18);
    main.PlaceButton(MainScreen::kShuffle, 9, 66);
    for (LuTiledOverlay& light : indicators_) {
        light.UnregisterThis();
        light.Hide();
    }
}

void MediumGame::ScreenButton(LuButton* button) {
    MainScreen& main = Game().Main();
    BOARD::BoardGame& game = Game().Game();
    switch (main.Identify(button)) {
        case MainScreen::kHint:
            if (hintsUsed_ >= kAllowance) return;
            ++hintsUsed_;
            ShowAllowances();
            game.Play().Hint();
            return;
        case MainScreen::kShuffle:
            if (shufflesUsed_ >= kAllowance) return;
            ++shufflesUsed_;
            ShowAllowances();
            game.Play().ClearHints();
            game.Play().Shuffle();
            game.History().PushUndo();
            main.FullRedraw();
            return;
        default: GameScreen::ScreenButton(button); return;
    }
}
