// The board tools of the TOOL variation.
#include "board/BoardTools.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace BOARD {

bool BoardTools::FlipStack(int tile) {
    const ROVIZ_TILE& t = board_.Tile(tile);
    if (t.z < 2) return false;
    std::vector<int> stack;
    for (int i = 0; i < board_.Count(); ++i) {
        const ROVIZ_TILE& s = board_.Tile(i);
        if (!s.removed && s.x_tilepos == t.x_tilepos && s.y_tilepos == t.y_tilepos) stack.push_back(i);
    }
    const int n = static_cast<int>(stack.size());
    if (n < 2) return false;
    // Bottom first. Layouts list lower layers first, but a variation may have moved a record since.
    std::stable_sort(stack.begin(), stack.end(),
                     [&](int a, int b) { return board_.Tile(a).z < board_.Tile(b).z; });
    for (int k = 0; k < n / 2; ++k) std::swap(board_.Tile(stack[k]).face, board_.Tile(stack[n - 1 - k]).face);
    for (int i : stack) board_.MarkRedraw(i);
    host_.PlaySound("Tool - Flip.tgw");
    return true;
}

bool BoardTools::EasyPick(int tile) {
    if (board_.FreePairCount() == 0) return false;
    int partner = 0;
    if (!play_.FindFreePartner(tile, partner)) return false;
    board_.MarkRedraw(partner);
    play_.ShowHints(LIST<int>{tile, partner});
    host_.PlaySound("Tool - Easy Pick.tgw");
    return true;
}

void BoardTools::CloneFace(int newFace, int oldFace) {
    for (int i = 0; i < board_.Count(); ++i) {
        if (!TilesMatch(board_.Tile(i).face, oldFace)) continue;
        board_.Tile(i).face = newFace;
        board_.MarkRedraw(i);
    }
    host_.PlaySound("Tool - Clone.tgw");
}

bool BoardTools::SwapFaces(int a, int b) {
    if (board_.Tile(a).face == board_.Tile(b).face) return false;
    std::swap(board_.Tile(a).face, board_.Tile(b).face);
    host_.PlaySound("Tool - Swap.tgw");
    return true;
}

}  // namespace BOARD
