// MAHJONGG_MEDIUM: the classic game with three hints and three shuffles. Six indicator lights in the
// button column show what was used; the counts travel with saved games.
#pragma once

#include <cstdint>

#include "kernel/TiledOverlay.h"
#include "variations/GameScreen.h"

class MediumGame : public GameScreen {
public:
    static constexpr int32_t kAllowance = 3;

    MediumGame(Roviz& game, const VARIATION& variation);

    void ScreenInit() override;
    void ScreenButton(LuButton* button) override;

    // Rules state of the running game (saved with it).
    int32_t HintsUsed() const { return hintsUsed_; }
    int32_t ShufflesUsed() const { return shufflesUsed_; }

protected:
    void InstallHooks() override;
    bool Rescue() const override { return shufflesUsed_ < kAllowance; }
    void NewGame() override;
    void ShowExtras() override;
    void HideExtras() override;
    void OnResumed() override { ShowAllowances(); }

private:
    // Lights and buttons from the two counts.
    void ShowAllowances();

    int32_t hintsUsed_ = 0;
    int32_t shufflesUsed_ = 0;
    LuTiledOverlay indicators_[2 * kAllowance];  // hints, then shuffles
};
