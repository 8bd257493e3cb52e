// SPARES on the board: support and the dropping spare, taking a spare, pairs edge to edge, the
// game-over test with a held spare, and the game's saved-game data.
#include "board/Spares.h"

#include <array>
#include <memory>
#include <utility>

#include "board/FreeRule.h"

namespace BOARD {
namespace {

// Each level up is drawn this many pixels further right and further up.
constexpr int kLevelShift = 6;

bool Near(int64_t d) { return d > -2 && d < 2; }

// The free rule of the classic games, from the tile's last scan.
bool PlainFree(const ROVIZ_TILE& t) { return !t.covered && !(t.left_blocked && t.right_blocked); }

}  // namespace

bool AdjacentPair(const RovizBoard& board, int a, int b) {
    const ROVIZ_TILE& p = board.Tile(a);
    const ROVIZ_TILE& q = board.Tile(b);
    if (p.z != q.z || !TilesMatch(p.face, q.face)) return false;
    const int64_t dx = int64_t{q.x_tilepos} - p.x_tilepos;
    const int64_t dy = int64_t{q.y_tilepos} - p.y_tilepos;
    return ((dx == 2 || dx == -2) && dy == 0) || ((dy == 2 || dy == -2) && dx == 0);
}

SparesRules::SparesRules(BoardGame& game, SpareState& state)
    : board_(game.Board()), play_(game.Play()), state_(state) {}

bool SparesRules::IsSupported(int tile, int& below) const {
    below = -1;
    const ROVIZ_TILE& t = board_.Tile(tile);
    if (t.z <= 1) return true;
    for (int i = 0; i < board_.Count(); ++i) {
        const ROVIZ_TILE& b = board_.Tile(i);
        if (i == tile || b.z != t.z - 1) continue;
        if (!Near(int64_t{b.x_tilepos} - t.x_tilepos) || !Near(int64_t{b.y_tilepos} - t.y_tilepos)) continue;
        if (!b.removed) {
            below = -1;
            return true;
        }
        below = i;
    }
    return false;
}

SpareReturn SparesRules::ReturnSpare(bool quiet) {
    SpareReturn result;
    int s = state_.spare;
    if (s < 0) return result;
    // The record itself moves into the slot of a matched tile below, so that the layer's drawing order
    // (lower layers first) still holds for it; the slot it leaves keeps a removed copy.
    int below = -1;
    while (!IsSupported(s, below) && below >= 0) {
        ROVIZ_TILE moved = board_.Tile(s);
        moved.z -= 1;
        moved.x -= kLevelShift;
        moved.y += kLevelShift;
        board_.Tile(below) = moved;
        s = below;
        ++result.levelsDropped;
    }
    board_.Tile(s).removed = false;
    result.tile = s;
    state_.spare = quiet ? s : -1;
    return result;
}

SpareTaken SparesRules::TakeSpare(int t) {
    SpareTaken result;
    if (board_.Tile(t).removed) return result;
    const int held = state_.spare;
    if (held >= 0) {
        // Swapping spares must not give the player a tile that the held one, back in its place, blocks.
        board_.Tile(held).removed = false;
        board_.ScanNeighbours(t);
        const bool stillFree = FreeRuleHolds(board_, t);
        board_.Tile(held).removed = true;
        board_.ScanNeighbours(t);
        if (!stillFree) return result;
        result.returned = ReturnSpare(false).tile;
    }
    ROVIZ_TILE& tile = board_.Tile(t);
    tile.removed = true;
    tile.selected = false;  // a tile off the board must not stay the selection
    state_.spare = t;
    state_.locked = true;
    result.taken = true;
    play_.InvalidateFreePairs();
    return result;
}

bool SparesRules::PairRemovable(int s, int t) const {
    const ROVIZ_TILE& a = board_.Tile(s);
    const ROVIZ_TILE& b = board_.Tile(t);
    if (TilesMatch(a.face, b.face) && PlainFree(a) && PlainFree(b)) return true;
    return AdjacentPair(board_, t, s);
}

bool SparesRules::MovePossibleWithSpare() {
    if (state_.spare < 0) return false;
    ReturnSpare(true);
    const int spare = state_.spare;
    bool possible = board_.FreePairCount() > 0;
    if (!possible) {
        // Setting a free tile aside is what taking it as the new spare would do.
        std::array<int16_t, kMaxTiles> free;
        const int n = board_.CollectFreeTiles(free);
        for (int k = 0; k < n && !possible; ++k) {
            ROVIZ_TILE& u = board_.Tile(free[k]);
            u.removed = true;
            possible = board_.FreePairCount() > 0;
            u.removed = false;
        }
    }
    board_.Tile(spare).removed = true;
    // The trials left the neighbour flags of other positions behind.
    board_.ScanAllNeighbours();
    return possible;
}

bool SparesRules::CheckSparesOver() {
    if (state_.spare < 0) return play_.CheckGameOver(true, true);
    if (state_.locked || !MovePossibleWithSpare()) return play_.CheckGameOver(false, true);
    return false;
}

int SparesRules::HolderFrame() const { return state_.spare < 0 ? kHiddenFace : board_.Tile(state_.spare).face; }

void WriteSpareData(SaveWriter& out, const SpareState& state) {
    out.PutInt32(state.spare);
    out.PutByte(state.locked ? 1 : 0);
}

bool ReadSpareData(SaveReader& in, const SAVED_COMMON& common, SpareState& state, LuString& why) {
    int32_t spare = 0;
    uint8_t locked = 0;
    if (!in.ReadInt32(spare)) {
        why = "the file ends before the spare tile";
        return false;
    }
    if (!in.ReadByte(locked)) {
        why = "the file ends before the spare's lock";
        return false;
    }
    if (spare != -1) {
        if (spare < 0 || spare >= common.count) {
            why = LuString::format("spare tile %d outside the board of %d tiles", spare, common.count);
            return false;
        }
        if (!common.tiles[static_cast<size_t>(spare)].removed) {
            why = LuString::format("spare tile %d still lies on the board", spare);
            return false;
        }
    }
    state.spare = spare;
    state.locked = locked != 0;
    return true;
}

SavedGames::SaveHook SparesSaveHook(SavedGames& saves, const SpareState& state) {
    return saves.OwnDataSaveHook([&state](SaveWriter& out) { WriteSpareData(out, state); });
}

SavedGames::LoadHook SparesLoadHook(SavedGames& saves, SpareState& state, SavedGames::Apply loaded) {
    return saves.OwnDataLoadHook<SpareState>(&ReadSpareData, [&state, loaded](SpareState& read) {
        state = read;
        if (loaded) loaded();
    });
}

}  // namespace BOARD
