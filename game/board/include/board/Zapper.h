// The rules of ZAPPER on the board: ten zaps per game, each removing one tile that nothing lies on,
// whatever its sides; while zaps remain the game is never lost. Also the game's saved-game data and the
// hooks that carry it.
//
// Lifetimes: ZapState is rules state of the running game (zaps are saved with the game; a zap still
// running when the game is saved is not). Whether the zap button is armed, the zap effect sprite and
// the indicator lights are interface state and stay with the screen.
//
// Nothing here draws, plays a sound or switches a button: each operation says what the screen owes.
#pragma once

#include <cstdint>

#include "board/BoardGame.h"
#include "board/SaveStream.h"
#include "board/SavedGames.h"
#include "common/LuString.h"

namespace BOARD {

inline constexpr int32_t kZapsPerGame = 10;

struct ZapState {
    int32_t zaps = kZapsPerGame;  // zaps left, 0..10
    int32_t zapping = -1;         // the tile whose zap effect is running, -1 when none
};

class ZapperRules {
public:
    // Game and state must outlive the rules object.
    ZapperRules(BoardGame& game, ZapState& state);
    ZapperRules(const ZapperRules&) = delete;
    ZapperRules& operator=(const ZapperRules&) = delete;

    // Whether the armed click may zap the tile: zaps are left, no zap is running, the tile is on the
    // board and was not covered at its last neighbour scan. Its sides do not matter. The screen arms
    // the zap button only when zaps are left and no zap runs.
    bool CanZap(int tile) const;
    // Starts the zap of a tile CanZap accepts (false, nothing changed, otherwise). The tile stays on the
    // board until CompleteZap; meanwhile clicks on it are ignored (Zapping). The screen disarms (pointer
    // frame 0), plays "Tool - Zapper.tgw" and runs the zap effect at the tile's (x + 8, y + 2).
    bool StartZap(int tile);
    bool Zapping(int tile) const { return tile >= 0 && tile == state_.zapping; }
    // When the zap effect has ended: the tile is removed, one zap is spent, the free-pair figure is
    // invalidated. Answers the zapped tile (-1 when no zap was running). The caller redraws its area
    // (BoardPlay::RedrawTileArea), lights indicators 0 .. 10 - zaps - 1, disables the zap button at
    // 0 zaps, and then calls CheckZapperOver.
    int CompleteZap();

    // The game-over test of ZAPPER, after a removed pair or a completed zap: while zaps are left and
    // the board is not cleared the game goes on; otherwise CheckGameOver(rescue false, record true).
    // Answers whether the game is over; the caller then draws the end picture.
    bool CheckZapperOver();

    const ZapState& State() const { return state_; }

private:
    RovizBoard& board_;
    BoardPlay& play_;
    ZapState& state_;
};

// The game's own data after the common part of a saved game: zaps (int32).
void WriteZapperData(SaveWriter& out, const ZapState& state);
// False, with `why` set, when the data is missing, cut short or outside 0..10. A loaded game has no
// zap running.
bool ReadZapperData(SaveReader& in, ZapState& state, LuString& why);

// The hooks the ZAPPER screen installs while it is current. The load hook checks the whole file before
// anything changes; a refused file leaves the game and `state` as they were (the loader shows "Error
// loading file from disk"). An accepted one is applied, `state` set, and then `loaded` runs (the screen
// sets its indicators and the zap button from the new state). Both objects must outlive the hooks.
SavedGames::SaveHook ZapperSaveHook(SavedGames& saves, const ZapState& state);
SavedGames::LoadHook ZapperLoadHook(SavedGames& saves, ZapState& state, SavedGames::Apply loaded = {});

}  // namespace BOARD
