// The undo history: a linear list of whole-board snapshots and the index of the one that matches the
// board. Undo and redo step along it and restore a snapshot onto the board; a new snapshot after an
// undo drops every step that could have been redone.
//
// Lifetime: rules state of one game, from the deal (ResetUndo) to the end of the game (ClearUndo) or the
// next deal. A loaded game brings its own history along (Replace).
#pragma once

#include <vector>

#include "board/Board.h"
#include "board/BoardHost.h"
#include "board/BoardPlay.h"
#include "common/Lists.h"

namespace BOARD {

class UndoHistory {
public:
    // The first N records of the board when the snapshot was taken; a record a snapshot lacks counts as
    // a cleared record.
    using Snapshot = std::vector<ROVIZ_TILE>;

    // All three must outlive the history. The play object draws the two tile areas of a single undone
    // pair; the host draws the rest and switches the undo and redo buttons.
    UndoHistory(RovizBoard& board, BoardPlay& play, IBOARDHOST& host);
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Drops every snapshot after the current one, appends a copy of the board and makes it current.
    void PushUndo();
    // Starts a new history whose only snapshot is the board as it is now (a new deal).
    void ResetUndo();
    // Drops the whole history (the game has ended): nothing to undo or redo.
    void ClearUndo();
    // Step back or forward and restore that snapshot onto the board; false (and nothing changes) when
    // there is no such step.
    bool Undo();
    bool Redo();

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ < snapshots_.Count() - 1; }
    int Count() const { return snapshots_.Count(); }
    int CurrentIndex() const { return current_; }
    const Snapshot& SnapshotAt(int index) const { return snapshots_[index]; }

    // Installs a loaded history without touching the board. `current` must lie inside it (0 when it is
    // empty). The buttons are updated.
    void Replace(LIST<Snapshot> snapshots, int current);
    // Enables undo and redo exactly when each step is possible.
    void UpdateButtons();

private:
    Snapshot TakeSnapshot() const;
    void Restore(int index);

    RovizBoard& board_;
    BoardPlay& play_;
    IBOARDHOST& host_;
    LIST<Snapshot> snapshots_;
    int current_ = 0;
};

}  // namespace BOARD
