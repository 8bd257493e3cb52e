// MAHJONGG_MEDIUM.
#include "variations/MediumGame.h"

#include <memory>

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
    saves.SetSaveExtraHook([this, &saves](BOARD::SaveWriter& out) {
        if (!saves.WriteCommon(out)) return false;
        out.PutInt32(hintsUsed_);
        out.PutInt32(shufflesUsed_);
        return true;
    });
    saves.SetLoadExtraHook([this, &saves](BOARD::SaveReader& in, BOARD::SavedGames::Apply& apply) {
        auto common = std::make_shared<BOARD::SAVED_COMMON>();
        int32_t hints = 0;
        int32_t shuffles = 0;
        if (!saves.ReadCommon(in, *common)) return false;
        if (!in.ReadInt32(hints) || !in.ReadInt32(shuffles)) return false;
        if (hints < 0 || hints > kAllowance || shuffles < 0 || shuffles > kAllowance) return false;
        apply = [this, &saves, common, hints, shuffles] {
            saves.ApplyCommon(std::move(*common));
            hintsUsed_ = hints;
            shufflesUsed_ = shuffles;
            ShowAllowances();
        };
        return true;
    });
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
