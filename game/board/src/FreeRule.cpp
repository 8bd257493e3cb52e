// The free rule per game type.
#include "board/FreeRule.h"

#include "board/Board.h"
#include "board/GameType.h"

namespace BOARD {
namespace {

bool Blocked(const ROVIZ_TILE& t) { return t.left_blocked && t.right_blocked; }

// SPARES lets two matching tiles that lie edge to edge on one height be taken although both sides are
// blocked, as long as the partner is not covered either.
bool HasAdjacentPartner(RovizBoard& board, int index) {
    const ROVIZ_TILE a = board.Tile(index);
    for (int i = 0; i < board.Count(); ++i) {
        if (i == index) continue;
        const ROVIZ_TILE& t = board.Tile(i);
        if (t.removed || t.z != a.z || !TilesMatch(t.face, a.face)) continue;
        const int64_t dx = int64_t{t.x_tilepos} - a.x_tilepos;
        const int64_t dy = int64_t{t.y_tilepos} - a.y_tilepos;
        const bool edgeToEdge = ((dx == 2 || dx == -2) && dy == 0) || ((dy == 2 || dy == -2) && dx == 0);
        if (!edgeToEdge) continue;
        board.ScanNeighbours(i);
        if (!board.Tile(i).covered) return true;
    }
    return false;
}

}  // namespace

bool FreeRuleHolds(RovizBoard& board, int index) {
    const ROVIZ_TILE& t = board.Tile(index);
    switch (board.GameType()) {
        case static_cast<int32_t>(GameType::EasyMatch):
            return !t.covered;
        case static_cast<int32_t>(GameType::Spares):
            if (t.covered) return false;
            return !Blocked(t) || HasAdjacentPartner(board, index);
        case static_cast<int32_t>(GameType::MahjonggStrict):
        case static_cast<int32_t>(GameType::MahjonggMedium):
        case static_cast<int32_t>(GameType::MahjonggEasy):
        case static_cast<int32_t>(GameType::Tool):
        case static_cast<int32_t>(GameType::Memory):
        case static_cast<int32_t>(GameType::TimeChallenge):
        case static_cast<int32_t>(GameType::ColumnFlipper):
        case static_cast<int32_t>(GameType::Zapper):
        case static_cast<int32_t>(GameType::PuzzleGame):
            return !t.covered && !Blocked(t);
        default:
            return false;
    }
}

}  // namespace BOARD
