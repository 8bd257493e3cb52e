// Selecting and matching, the game-over test, shuffle, hints and the cheat key.
#include "board/BoardPlay.h"

#include <algorithm>
#include <utility>

#include "board/GameType.h"
#include "common/Random.h"

namespace BOARD {
namespace {

// Random reshuffles tried before a free pair is placed by hand (only boards with very few matching
// faces among many tiles get that far).
constexpr int kShuffleAttempts = 1000;

}  // namespace

BoardPlay::BoardPlay(RovizBoard& board, BoardDealer& dealer, GameClock& clock, IBOARDHOST& host)
    : board_(board), dealer_(dealer), clock_(clock), host_(host) {}

void BoardPlay::ClickTile(int px, int py) {
    if (gameOver_) return;
    int t = 0;
    if (!board_.TileAt(px, py, t)) return;
    const ROVIZ_TILE& tile = board_.Tile(t);
    host_.Trace(LuString::format("      (tilenum)       = (%d)\n", t));
    host_.Trace(LuString::format("(x_tilepos,y_tilepos) = (%d,%d)\n", tile.x_tilepos, tile.y_tilepos));
    host_.Trace(LuString::format("       (x,y,z)        = (%d,%d,%d)\n", tile.x, tile.y, tile.z));
    if (!FreeToPlay(t)) return;
    host_.PlaySound("Tile Selected.tgw");

    int s = 0;
    if (board_.FirstSelected(s)) {
        if (s == t) {
            board_.DeselectAll();
            return;
        }
        // The selection was free when it was made; a variation may since have put a tile on it or
        // taken it off the board, and then it cannot be one half of a pair.
        const bool selectionPlayable = !board_.Tile(s).removed && board_.IsFree(s);
        if (selectionPlayable && TilesMatch(board_.Tile(s).face, tile.face)) {
            RemovePair(t, s);
            return;
        }
    }
    board_.MarkRedraw(t);
    board_.Select(t);
}

bool BoardPlay::FreeToPlay(int t) {
    if (board_.IsFree(t)) return true;
    host_.PlaySound("Error.tgw");
    return false;
}

bool BoardPlay::CheckGameOver(bool rescue, bool record) {
    host_.Trace(LuString::format("CheckGameOver (%s)\n", rescue ? "true" : "false"));
    if (gameOver_) return true;

    const bool cleared = board_.BoardCleared();
    const RovizBoard::FreeCounts free = board_.CountFree();
    const int left = board_.RemainingTiles();
    const bool single = free.freeTiles == 1;
    const GAME_TYPE_TRAITS* traits = GameTypeTraits(board_.GameType());
    const bool keep = (rescue && single && left == 2) || (traits && traits->loneTileRescued && rescue);
    const bool over = cleared || (!rescue && free.pairs == 0) || (single && !keep);

    if (!over) {
        if (free.pairs == 0) {
            host_.ShowShuffleHighlight(true);
            host_.PlaySound("No More Matches.tgw");
        }
        return false;
    }

    host_.EnableButton(BoardButton::Shuffle, false);
    host_.EnableButton(BoardButton::Hint, false);
    if (!host_.KeepsHistoryAtGameOver()) host_.ClearUndo();
    gameOver_ = true;
    host_.StopMusic();
    host_.PlaySound(cleared ? "Player Wins.tgw" : "Player Loses.tgw");
    if (record) {
        if (cleared && host_.QualifiesForBestTimes()) host_.PostStatisticsButton();
        if (!lossCounted_) {
            host_.RecordGame();
            lossCounted_ = !cleared;
        } else if (cleared) {
            // A lost game taken up again and won: one game, won.
            host_.UncountLoss();
            host_.RecordGame();
            lossCounted_ = false;
        }
    }
    PauseClock(true);
    return true;
}

bool BoardPlay::PutStackedPairSideBySide() {
    // Two tiles left, one on the other: the upper one goes down onto an empty place of the bottom
    // layer, so that both are free.
    int empty = -1, upper = -1;
    for (int i = 0; i < board_.Count() && (empty < 0 || upper < 0); ++i) {
        const ROVIZ_TILE& t = board_.Tile(i);
        if (empty < 0 && t.removed && t.z == 1) empty = i;
        if (upper < 0 && !t.removed && t.z != 1) upper = i;
    }
    if (empty < 0 || upper < 0) return false;
    board_.Tile(empty).face = board_.Tile(upper).face;
    board_.Tile(empty).removed = false;
    board_.Tile(upper).removed = true;
    return true;
}

void BoardPlay::ForceFreePair(const std::array<int16_t, kMaxTiles>& free) {
    // Two exchanges of faces bring a matching pair onto the first two free tiles; the faces on the
    // board stay the same, only placed differently.
    const int f1 = free[0], f2 = free[1];
    auto partnerOf = [&](int tile) {
        for (int k = 0; k < board_.Count(); ++k) {
            if (k != tile && !board_.Tile(k).removed &&
                TilesMatch(board_.Tile(k).face, board_.Tile(tile).face))
                return k;
        }
        return -1;
    };
    for (int p = 0; p < board_.Count(); ++p) {
        if (board_.Tile(p).removed || partnerOf(p) < 0) continue;
        std::swap(board_.Tile(f1).face, board_.Tile(p).face);
        const int q = partnerOf(f1);  // wherever the partner is now
        if (q != f2) std::swap(board_.Tile(f2).face, board_.Tile(q).face);
        return;
    }
}

bool BoardPlay::Shuffle() {
    host_.ShowShuffleHighlight(false);
    board_.DeselectAll();
    if (board_.BoardCleared()) return false;
    if (board_.RemainingTiles() == 2 && board_.SingleFreeTile()) PutStackedPairSideBySide();

    std::array<int16_t, kMaxTiles> free;
    const int freeCount = board_.CollectFreeTiles(free);
    if (freeCount == 1) return false;
    // However the faces fall, no pair can be free with fewer than two free tiles or without two
    // matching faces on the board (a variation may have removed single tiles); refuse rather than
    // shuffle forever.
    bool anyMatch = false;
    for (int i = 0; i < board_.Count() && !anyMatch; ++i) {
        if (board_.Tile(i).removed) continue;
        for (int j = i + 1; j < board_.Count(); ++j) {
            if (!board_.Tile(j).removed && TilesMatch(board_.Tile(i).face, board_.Tile(j).face)) {
                anyMatch = true;
                break;
            }
        }
    }
    if (freeCount < 2 || !anyMatch) return false;

    bool paired = false;
    for (int attempt = 0; attempt < kShuffleAttempts && !paired; ++attempt) {
        dealer_.ShuffleFaces();
        paired = board_.FreePairCount() > 0;
    }
    if (!paired) {
        board_.CollectFreeTiles(free);
        ForceFreePair(free);
        paired = board_.FreePairCount() > 0;
    }
    host_.PlaySound("Tool - Shuffle.tgw");
    return paired;
}

bool BoardPlay::FindRandomFreePair(int& a, int& b) {
    std::array<int16_t, kMaxTiles> free;
    const int n = board_.CollectFreeTiles(free);
    // The random draw below only ends when a pair exists, so look for one first.
    bool anyPair = false;
    for (int p = 0; p < n && !anyPair; ++p) {
        for (int q = p + 1; q < n; ++q) {
            if (TilesMatch(board_.Tile(free[p]).face, board_.Tile(free[q]).face)) {
                anyPair = true;
                break;
            }
        }
    }
    if (!anyPair) return false;
    for (;;) {
        const int i = COMMON::RandomRange(0, n - 1);
        const int j = COMMON::RandomRange(0, n - 1);
        if (i == j || !TilesMatch(board_.Tile(free[i]).face, board_.Tile(free[j]).face)) continue;
        a = free[i];
        b = free[j];
        return true;
    }
}

bool BoardPlay::FindFreePartner(int index, int& partner) {
    const int face = board_.Tile(index).face;
    for (int i = board_.Count() - 1; i >= 0; --i) {
        if (i == index || board_.Tile(i).removed || !TilesMatch(face, board_.Tile(i).face)) continue;
        if (board_.IsFree(i)) {
            partner = i;
            return true;
        }
    }
    return false;
}

bool BoardPlay::Hint() {
    if (board_.FreePairCount() == 0) return false;
    int a = 0, b = 0;
    const bool chosen = hintChooser_ && hintChooser_(a, b) && a != b && a >= 0 && b >= 0 && a < board_.Count() &&
                        b < board_.Count() && !board_.Tile(a).removed && !board_.Tile(b).removed &&
                        TilesMatch(board_.Tile(a).face, board_.Tile(b).face) && board_.IsFree(a) && board_.IsFree(b);
    if (!chosen && !FindRandomFreePair(a, b)) return false;
    ShowHints(LIST<int>{a, b});
    host_.PlaySound("Tool - Hint.tgw");
    return true;
}

bool BoardPlay::CheatPair() {
    if (!allowCheats_ || board_.FreePairCount() == 0) return false;
    int a = 0, b = 0;
    if (!FindRandomFreePair(a, b)) return false;
    for (int t : {a, b}) {
        board_.Tile(t).removed = true;
        board_.Tile(t).selected = false;  // a removed tile must not stay the selection
    }
    RedrawTileAreas(a, b);
    host_.PushUndo();
    InvalidateFreePairs();
    RefreshStatusTwice();
    return true;
}

void BoardPlay::ClearHints() {
    LIST<int> hinted;
    for (int i = 0; i < board_.Count(); ++i) {
        if (!board_.Tile(i).hinted) continue;
        board_.Tile(i).hinted = false;
        hinted.Append(i);
    }
    if (hinted.IsEmpty()) return;
    for (int page = 0; page < 2; ++page) {
        for (int i : hinted) host_.RedrawArea(TileArea(i));
        host_.Flip();
    }
}

void BoardPlay::ShowHints(const LIST<int>& tiles) {
    LIST<int> changed;
    for (int i = 0; i < board_.Count(); ++i) {
        if (!board_.Tile(i).hinted) continue;
        board_.Tile(i).hinted = false;
        changed.Append(i);
    }
    for (int i : tiles) {
        board_.Tile(i).hinted = true;
        board_.MarkRedraw(i);
        if (changed.Find(i) < 0) changed.Append(i);
    }
    for (int page = 0; page < 2; ++page) {
        for (int i : changed) host_.RedrawArea(TileArea(i));
        host_.Flip();
    }
}

void BoardPlay::StartRemoval(int a, int b) {
    host_.PlaySound("Tile Matched.tgw");
    host_.StartRemovalSprites(board_.Tile(a), board_.Tile(b));
}

LuRect BoardPlay::TileArea(int index) const {
    const ROVIZ_TILE& t = board_.Tile(index);
    const int64_t right = std::min<int64_t>(int64_t{t.x} + kImageWidth, kScreenWidth);
    const int64_t bottom = std::min<int64_t>(int64_t{t.y} + kImageHeight, kScreenHeight);
    return LuRect(t.x, t.y, static_cast<int32_t>(right), static_cast<int32_t>(bottom));
}

void BoardPlay::RedrawAreas(const int* tiles, int count) {
    for (int k = 0; k < count; ++k) {
        if (board_.Tile(tiles[k]).hinted) {
            ClearHints();
            break;
        }
    }
    for (int page = 0; page < 2; ++page) {
        for (int k = 0; k < count; ++k) host_.RedrawArea(TileArea(tiles[k]));
        host_.Flip();
    }
    // Both pages are current there now. A partial redraw still queued (the selection a removal let go)
    // would come after the status and paint the tiles around it over the end picture.
    for (int k = 0; k < count; ++k) board_.Tile(tiles[k]).redraw = 0;
}

void BoardPlay::RedrawTileArea(int a) { RedrawAreas(&a, 1); }

void BoardPlay::RemovePair(int a, int b) {
    board_.DeselectAll();
    StartRemoval(a, b);
    board_.Tile(a).removed = true;
    board_.Tile(b).removed = true;
    RedrawTileAreas(a, b);
    if (Hook hook = gameOverHook_) hook();
    RefreshStatusTwice();
}

void BoardPlay::RedrawTileAreas(int a, int b) {
    const int tiles[2] = {a, b};
    RedrawAreas(tiles, 2);
}

void BoardPlay::RefreshStatusTwice() {
    for (int page = 0; page < 2; ++page) {
        host_.RefreshStatus();
        host_.Flip();
    }
}

void BoardPlay::ResetClock(bool paused) {
    clock_.Reset(paused);
    SetGameOver(false);
}

void BoardPlay::SetGameOver(bool over) {
    gameOver_ = over;
    lossCounted_ = false;
}

void BoardPlay::ResumeLostGame() { gameOver_ = false; }

void BoardPlay::PauseClock(bool paused) { clock_.Pause(paused); }

void BoardPlay::TickClock() { clock_.Tick(); }

int BoardPlay::CachedFreePairCount() {
    if (freePairCache_ < 0) freePairCache_ = board_.FreePairCount();
    return freePairCache_;
}

}  // namespace BOARD
