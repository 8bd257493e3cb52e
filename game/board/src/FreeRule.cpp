// The free rule per game type.
#include "board/FreeRule.h"

#include "board/Board.h"
#include "board/GameType.h"
#include "board/Spares.h"

namespace BOARD {
namespace {

bool Blocked(const ROVIZ_TILE& t) { return t.left_blocked && t.right_blocked; }

// SPARES lets two matching tiles that lie edge to edge on one height be taken although both sides are
// blocked, as long as the partner is not covered either.
bool HasAdjacentPartner(RovizBoard& board, int index) {
    for (int i = 0; i < board.Count(); ++i) {
        if (i == index || board.Tile(i).removed || !AdjacentPair(board, index, i)) continue;
        board.ScanNeighbours(i);
        if (!board.Tile(i).covered) return true;
    }
    return false;
}

}  // namespace

bool FreeRuleHolds(RovizBoard& board, int index) {
    const GAME_TYPE_TRAITS* traits = GameTypeTraits(board.GameType());
    if (!traits) return false;
    const ROVIZ_TILE& t = board.Tile(index);
    if (t.covered) return false;
    switch (traits->freeRule) {
        case FreeRule::Uncovered: return true;
        case FreeRule::Open: return !Blocked(t);
        case FreeRule::OpenOrAdjacentPair: return !Blocked(t) || HasAdjacentPartner(board, index);
    }
    return false;
}

}  // namespace BOARD
