// ZAPPER on the board: the zap's legality and completion, the game-over test, the saved-game data.
#include "board/Zapper.h"

#include <memory>
#include <utility>

namespace BOARD {

ZapperRules::ZapperRules(BoardGame& game, ZapState& state)
    : board_(game.Board()), play_(game.Play()), state_(state) {}

bool ZapperRules::CanZap(int tile) const {
    // Refused when no zaps are left or one is already in progress; `zapping` holds the zapped
    // tile's index, or -1 when there is none.
    if (state_.zaps <= 0 || state_.zapping >= 0) return false;
    if (tile < 0 || tile >= board_.Count()) return false;
    const ROVIZ_TILE& t = board_.Tile(tile);
    // Only a tile that is still on the board and not covered can be zapped.
    return !t.removed && !t.covered;
}

bool ZapperRules::StartZap(int tile) {
    if (!CanZap(tile)) return false;
    // The tile stays on the board until CompleteZap removes it.
    state_.zapping = tile;
    // A tile on its way out cannot stay the selection.
    if (board_.Tile(tile).selected) board_.DeselectAll();
    return true;
}

int ZapperRules::CompleteZap() {
    const int tile = state_.zapping;
    // Returns -1 when no zap is in progress.
    if (tile < 0) return -1;
    // The cached free pairs are dropped, because removing the tile can change which pairs are
    // free.
    play_.InvalidateFreePairs();
    board_.Tile(tile).removed = true;
    state_.zapping = -1;
    // A zap is charged only when it completes, not when it starts.
    --state_.zaps;
    return tile;
}

bool ZapperRules::CheckZapperOver() {
    // While zaps remain and tiles are left, the game goes on without asking the general game-over
    // test.
    if (state_.zaps > 0 && !board_.BoardCleared()) return false;
    return play_.CheckGameOver(false, true);
}

void WriteZapperData(SaveWriter& out, const ZapState& state) { out.PutInt32(state.zaps); }

// `zapping` is not saved; a load resets it to -1, so a zap that was in progress at save time does
// not resume.
bool ReadZapperData(SaveReader& in, ZapState& state, LuString& why) {
    int32_t zaps = 0;
    if (!in.ReadInt32(zaps)) {
        why = "the file ends before the zaps left";
        return false;
    }
    if (zaps < 0 || zaps > kZapsPerGame) {
        why = LuString::format("%d zaps left, expected 0..%d", zaps, kZapsPerGame);
        return false;
    }
    state.zaps = zaps;
    state.zapping = -1;
    return true;
}

SavedGames::SaveHook ZapperSaveHook(SavedGames& saves, const ZapState& state) {
    return saves.OwnDataSaveHook([&state](SaveWriter& out) { WriteZapperData(out, state); });
}

SavedGames::LoadHook ZapperLoadHook(SavedGames& saves, ZapState& state, SavedGames::Apply loaded) {
    return saves.OwnDataLoadHook<ZapState>(
        [](SaveReader& in, const SAVED_COMMON&, ZapState& read, LuString& why) { return ReadZapperData(in, read, why); },
        [&state, loaded](ZapState& read) {
            state = read;
            if (loaded) loaded();
        });
}

}  // namespace BOARD
