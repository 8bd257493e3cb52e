// The undo history and the restoring of a snapshot onto the board.
#include "board/History.h"

#include <cassert>
#include <utility>

namespace BOARD {

UndoHistory::UndoHistory(RovizBoard& board, BoardPlay& play, IBOARDHOST& host)
    : board_(board), play_(play), host_(host) {}

UndoHistory::Snapshot UndoHistory::TakeSnapshot() const {
    const auto& tiles = board_.Tiles();
    return Snapshot(tiles.begin(), tiles.begin() + board_.Count());
}

void UndoHistory::PushUndo() {
    while (snapshots_.Count() > current_ + 1) snapshots_.RemoveTail();
    snapshots_.Append(TakeSnapshot());
    current_ = snapshots_.Count() - 1;
    UpdateButtons();
}

void UndoHistory::ResetUndo() {
    ClearUndo();
    snapshots_.Append(TakeSnapshot());
    current_ = 0;
    UpdateButtons();
}

void UndoHistory::ClearUndo() {
    snapshots_.Clear();
    current_ = 0;
    UpdateButtons();
}

bool UndoHistory::Undo() {
    if (!CanUndo()) return false;
    Restore(--current_);
    return true;
}

bool UndoHistory::Redo() {
    if (!CanRedo()) return false;
    Restore(++current_);
    return true;
}

void UndoHistory::Replace(LIST<Snapshot> snapshots, int current) {
    assert(((snapshots.IsEmpty() && current == 0) || (current >= 0 && current < snapshots.Count())) &&
           "the current snapshot must lie inside the history");
    snapshots_ = std::move(snapshots);
    current_ = current;
    UpdateButtons();
}

void UndoHistory::UpdateButtons() {
    host_.EnableButton(BoardButton::Undo, CanUndo());
    host_.EnableButton(BoardButton::Redo, CanRedo());
}

void UndoHistory::Restore(int index) {
    const Snapshot& snapshot = snapshots_[index];
    const ROVIZ_TILE cleared{};
    int changed[2] = {-1, -1};
    int changedCount = 0;
    for (int i = 0; i < board_.Count(); ++i) {
        const ROVIZ_TILE& saved =
            i < static_cast<int>(snapshot.size()) ? snapshot[static_cast<size_t>(i)] : cleared;
        ROVIZ_TILE& tile = board_.Tile(i);
        if (tile.removed != saved.removed || tile.face != saved.face) {
            if (changedCount < 2) changed[changedCount] = i;
            ++changedCount;
        }
        // The marks the board shows now must be drawn away, whatever the snapshot says.
        const bool marked = tile.selected || tile.hinted;
        tile = saved;
        tile.hinted = false;
        if (marked) board_.MarkRedraw(i);
    }
    if (changedCount == 2) {
        // One pair taken back or put again: only its two places change on screen.
        play_.RedrawTileAreas(changed[0], changed[1]);
    } else {
        const LuRect screen(0, 0, kScreenWidth, kScreenHeight);
        for (int page = 0; page < 2; ++page) {
            host_.RedrawArea(screen);
            host_.Flip();
        }
    }
    UpdateButtons();
}

}  // namespace BOARD
