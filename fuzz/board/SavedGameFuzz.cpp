// Feeds arbitrary bytes to the saved-game reader, as a load from the load-game screen would. A refused
// file must leave the running game exactly as it was. An accepted one must give a board and a history
// within their limits that undo, redo and clicks can walk over, and writing it again must give bytes
// that load to the very same game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "board/BoardGame.h"
#include "board/SavedGames.h"
#include "FuzzGame.h"

namespace {

using namespace BOARD;
using namespace BOARD::FUZZ;

// The bytes of everything a load may change.
std::string GameState(BoardGame& game, const Fields& fields) {
    SaveWriter out;
    for (const ROVIZ_TILE& t : game.Board().Tiles()) out.PutTile(t);
    out.PutInt32(game.Board().Count());
    for (int32_t start : game.Board().Layout().layerStart) out.PutInt32(start);
    out.PutUint32(game.Clock().Seconds());
    out.PutByte(game.Clock().Paused());
    out.PutByte(game.Play().GameOver());
    out.PutInt32(fields.choices.tileSet);
    out.PutInt32(fields.choices.background);
    UndoHistory& history = game.History();
    out.PutInt32(history.Count());
    out.PutInt32(history.CurrentIndex());
    for (int s = 0; s < history.Count(); ++s) {
        for (const ROVIZ_TILE& t : history.SnapshotAt(s)) out.PutTile(t);
    }
    return out.Bytes();
}

// A running game of six tiles, one pair taken, with two snapshots.
void StartGame(BoardGame& game) {
    PlaceSixInARow(game);
    game.History().ResetUndo();
    game.Board().Tile(0).removed = game.Board().Tile(1).removed = true;
    game.History().PushUndo();
    game.Play().ResetClock(false);
    game.Clock().SetSeconds(77);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Session session("MAHJONGG_EASY");
    BoardGame& game = session.game;
    Fields& fields = session.fields;
    SavedGames& saves = session.saves;
    StartGame(game);
    saves.SetLoadExtraHook(saves.DefaultLoadHook());
    saves.SetSaveExtraHook(saves.DefaultSaveHook());

    const std::string before = GameState(game, fields);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!saves.LoadBytes(bytes, "fuzz")) {
        if (saves.Error().empty() || GameState(game, fields) != before) std::abort();
        return 0;
    }

    RovizBoard& board = game.Board();
    UndoHistory& history = game.History();
    if (board.Count() < 1 || board.Count() > kMaxTiles) std::abort();
    if (history.Count() == 0 ? history.CurrentIndex() != 0
                             : history.CurrentIndex() < 0 || history.CurrentIndex() >= history.Count())
        std::abort();

    // Written again, the game must load to itself.
    SaveWriter first;
    saves.WriteCommon(first);
    const std::string loaded = GameState(game, fields);
    if (!saves.LoadBytes(first.Bytes(), "fuzz again") || GameState(game, fields) != loaded) std::abort();

    // Walk the whole history both ways and play a little on each board.
    while (history.Undo()) {
    }
    while (true) {
        board.FreePairCount();
        for (int i = 0; i < board.Count(); i += 37) {
            const ROVIZ_TILE& t = board.Tile(i);
            game.Play().ClickTile(t.x + kSideEdge + 1, t.y + 1);
        }
        if (!history.Redo()) break;
    }
    return 0;
}
