// The rules of SPARES on the board: one free tile may be set aside into a holder, which unblocks its
// neighbours; the holder is locked until the next pair is removed; a spare put back drops level by level
// until something supports it. Two matching tiles lying edge to edge on one height make a pair even
// when both are blocked at the sides. Also the game's saved-game data and the hooks that carry it.
//
// Lifetimes: SpareState is rules state of the running game (dealt empty, saved with the game; the
// undo history does not hold it). Whether the player is picking a spare, the holder's picture and the
// lock animation are interface state and stay with the screen.
//
// Nothing here draws, plays a sound or switches a button: each operation reports what changed, and the
// screen does the drawing (see each operation for what it owes).
#pragma once

#include <cstdint>

#include "board/BoardGame.h"
#include "board/SaveStream.h"
#include "board/SavedGames.h"
#include "common/LuString.h"

namespace BOARD {

struct SpareState {
    int32_t spare = -1;   // index of the tile in the holder (its record has `removed` set); -1 when empty
    bool locked = false;  // a spare was taken and no pair has been removed since
};

// Where ReturnSpare put the spare.
struct SpareReturn {
    int tile = -1;          // the slot it lies in now, no longer removed; -1 when the holder was empty
    int levelsDropped = 0;  // how far it fell below the place it was taken from
};

// What TakeSpare did.
struct SpareTaken {
    bool taken = false;  // false: refused, nothing changed
    int returned = -1;   // the slot the spare held before now lies in (its area must be redrawn), or -1
};

// Matching faces, the same height, and edge to edge: grid columns two apart in one row, or grid rows two
// apart in one column. Neither tile's `removed` nor its cover is looked at.
bool AdjacentPair(const RovizBoard& board, int a, int b);

class SparesRules {
public:
    // Game and state must outlive the rules object.
    SparesRules(BoardGame& game, SpareState& state);
    SparesRules(const SparesRules&) = delete;
    SparesRules& operator=(const SparesRules&) = delete;

    // True when the tile lies on the bottom layer (z = 1) or a tile that is not removed lies one level
    // lower within its footprint (|dx| < 2 and |dy| < 2 in grid units). When unsupported, `below` is
    // the highest index of a removed tile in that footprint (where the tile may drop to), or -1; when
    // supported it is -1.
    bool IsSupported(int tile, int& below) const;

    // Puts the held spare back onto the board: while it is unsupported and a removed tile lies below,
    // its record moves into that slot one level lower (same grid place, x - 6, y + 6); then it is no
    // longer removed. Not quiet, the holder is emptied (spare = -1) and the caller redraws the area of
    // the returned tile (BoardPlay::RedrawTileArea), shows the empty holder and enables the spare
    // button. Quiet (the game-over test trying a position), `spare` follows the tile to its new slot
    // and stays held; the caller sets the tile's `removed` again. Nothing happens with an empty holder.
    SpareReturn ReturnSpare(bool quiet);

    // The picking click on tile t, which the caller has found free (Board::IsFree) and not removed. With
    // a spare held, t is refused when putting that spare back would block t. Otherwise the held spare
    // is returned (not quiet), t is set aside (removed) and becomes the locked spare. The caller then
    // redraws the returned slot's area (when any) and t's area, stops picking (pointer frame 0), shows
    // t's face in the holder and the lock, keeps the spare button disabled, plays "Tile Selected.tgw"
    // and calls CheckSparesOver. A refused click changes nothing.
    SpareTaken TakeSpare(int t);

    // Whether the selected tile s and the clicked tile t (both scanned, t just now) make a pair: their
    // faces match and both are free by the plain rule (uncovered, a side open), or AdjacentPair(t, s).
    // After removing a pair the caller unlocks the holder (locked = false) and hides the lock.
    bool PairRemovable(int s, int t) const;

    // With a spare held: whether a move remains. The spare is returned quietly (it may drop for good);
    // true when a free pair exists with it on the board, or after setting any one free tile aside.
    // The spare is held (removed) again afterwards and every other record is as before. False with an
    // empty holder.
    bool MovePossibleWithSpare();

    // The game-over test of SPARES, after a pair is removed or a spare taken. Empty holder:
    // CheckGameOver(rescue true); spare held and locked, or held with no move left: CheckGameOver(rescue
    // false); otherwise the game goes on. Answers whether the game is over (see BoardPlay::CheckGameOver
    // for what an ended game does through the host).
    bool CheckSparesOver();

    // The holder's picture: the spare's face, or the hidden-face frame 44 when empty.
    int HolderFrame() const;

    const SpareState& State() const { return state_; }

private:
    RovizBoard& board_;
    BoardPlay& play_;
    SpareState& state_;
};

// The game's own data after the common part of a saved game: spare (int32), then locked (one byte).
void WriteSpareData(SaveWriter& out, const SpareState& state);
// Reads and checks it against the loaded common part: the spare is -1 or the index of one of its tiles
// that is removed. False, with `why` set, when the data is missing, cut short or out of range.
bool ReadSpareData(SaveReader& in, const SAVED_COMMON& common, SpareState& state, LuString& why);

// The hooks the SPARES screen installs while it is current. The load hook checks the whole file before
// anything changes; a refused file leaves the game and `state` as they were (the loader shows "Error
// loading file from disk"). An accepted one is applied, `state` set, and then `loaded` runs (the screen
// shows the holder, the lock and the spare button from the new state). Both objects must outlive the
// hooks.
SavedGames::SaveHook SparesSaveHook(SavedGames& saves, const SpareState& state);
SavedGames::LoadHook SparesLoadHook(SavedGames& saves, SpareState& state, SavedGames::Apply loaded = {});

}  // namespace BOARD
