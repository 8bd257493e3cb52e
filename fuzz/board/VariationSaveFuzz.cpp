// Feeds arbitrary bytes to the saved-game readers of SPARES and ZAPPER, as a load from the load-game
// screen would. A refused file must leave the running game and the game's own state exactly as they
// were. An accepted one must give a state within its limits that the game's rules can play on, and
// writing it again must give bytes that load to the very same game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/BoardGame.h"
#include "board/GameType.h"
#include "board/SavedGames.h"
#include "board/Spares.h"
#include "board/Zapper.h"

namespace {

using namespace BOARD;

class NoParameters final : public ILAYOUTPARAMS {
public:
    LuString GetParameter(const LuString&, const LuString& def) override { return def; }
    LuString LayoutFile() const override { return "fuzz"; }
};

class Fields final : public ISAVEDGAMEHOST {
public:
    LuString GameTypeName() const override { return "SPARES"; }
    SAVED_CHOICES Choices() const override { return {}; }
    bool ChoicesValid(const SAVED_CHOICES& c) const override { return c.tileSet >= 0 && c.tileSet < 8; }
    void ApplyChoices(const SAVED_CHOICES&) override {}
    void ClearRedrawQueue() override {}
    void KeepPictures() override {}
    void PlayGameMusic(int) override {}
};

// The records and N: what a load may change on the board.
std::string BoardBytes(const BoardGame& game) {
    SaveWriter out;
    for (const ROVIZ_TILE& t : game.Board().Tiles()) out.PutTile(t);
    out.PutInt32(game.Board().Count());
    return out.Bytes();
}

// Six tiles in a row, the last one held as a locked spare; three zaps spent.
void StartGame(BoardGame& game, GameType type) {
    RovizBoard& board = game.Board();
    for (int i = 0; i < 6; ++i) {
        ROVIZ_TILE& t = board.Tile(i);
        t.x = 130 + 42 * i;
        t.y = 40;
        t.z = 1;
        t.x_tilepos = 100 + 2 * i;
        t.y_tilepos = 100;
        t.face = i / 2;
    }
    board.Tile(5).removed = true;
    BoardLayout layout;
    layout.count = 6;
    layout.layerStart = {6, 6, 6, 6};
    board.SetLayout(layout);
    board.SetGameType(static_cast<int32_t>(type));
    game.History().ResetUndo();
    game.Play().ResetClock(false);
}

void FuzzSpares(std::string_view bytes) {
    QuietBoardHost host;
    NoParameters params;
    Fields fields;
    BoardGame game(host, params);
    StartGame(game, GameType::Spares);
    SpareState state{5, true};
    SavedGames saves(game, fields, host, "/nonexistent/sorvaly-fuzz/");
    saves.SetSaveExtraHook(SparesSaveHook(saves, state));
    saves.SetLoadExtraHook(SparesLoadHook(saves, state));

    const std::string before = BoardBytes(game);
    if (!saves.LoadBytes(bytes, "fuzz")) {
        if (saves.Error().empty() || BoardBytes(game) != before || state.spare != 5 || !state.locked) std::abort();
        return;
    }
    RovizBoard& board = game.Board();
    if (state.spare < -1 || state.spare >= board.Count()) std::abort();
    if (state.spare >= 0 && !board.Tile(state.spare).removed) std::abort();

    SaveWriter again;
    if (!SparesSaveHook(saves, state)(again)) std::abort();
    const std::string loaded = BoardBytes(game);
    const SpareState kept = state;
    if (!saves.LoadBytes(again.Bytes(), "fuzz again") || BoardBytes(game) != loaded || state.spare != kept.spare ||
        state.locked != kept.locked)
        std::abort();

    // The rules on whatever board came in: the test may move the spare down, never lose it.
    SparesRules rules(game, state);
    rules.CheckSparesOver();
    if (kept.spare >= 0 && (state.spare < 0 || !board.Tile(state.spare).removed)) std::abort();
    state.locked = false;
    const SpareReturn back = rules.ReturnSpare(false);
    if (state.spare != -1 || (kept.spare >= 0 && (back.tile < 0 || board.Tile(back.tile).removed))) std::abort();
}

void FuzzZapper(std::string_view bytes) {
    QuietBoardHost host;
    NoParameters params;
    Fields fields;
    BoardGame game(host, params);
    StartGame(game, GameType::Zapper);
    ZapState state{7, -1};
    SavedGames saves(game, fields, host, "/nonexistent/sorvaly-fuzz/");
    saves.SetSaveExtraHook(ZapperSaveHook(saves, state));
    saves.SetLoadExtraHook(ZapperLoadHook(saves, state));

    const std::string before = BoardBytes(game);
    if (!saves.LoadBytes(bytes, "fuzz")) {
        if (saves.Error().empty() || BoardBytes(game) != before || state.zaps != 7) std::abort();
        return;
    }
    if (state.zaps < 0 || state.zaps > kZapsPerGame || state.zapping != -1) std::abort();

    SaveWriter again;
    if (!ZapperSaveHook(saves, state)(again)) std::abort();
    const std::string loaded = BoardBytes(game);
    const int32_t zaps = state.zaps;
    if (!saves.LoadBytes(again.Bytes(), "fuzz again") || BoardBytes(game) != loaded || state.zaps != zaps)
        std::abort();

    // Spend every zap on whatever board came in.
    ZapperRules rules(game, state);
    RovizBoard& board = game.Board();
    board.ScanAllNeighbours();
    for (int i = 0; i < board.Count(); ++i) {
        if (!rules.StartZap(i)) continue;
        if (rules.CompleteZap() != i || !board.Tile(i).removed) std::abort();
        rules.CheckZapperOver();
    }
    if (state.zaps < 0 || state.zaps > zaps) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzSpares(bytes);
    FuzzZapper(bytes);
    return 0;
}
