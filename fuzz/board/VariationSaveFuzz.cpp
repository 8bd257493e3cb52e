// Feeds arbitrary bytes to the saved-game readers of SPARES, ZAPPER, TIME_CHALLENGE, PUZZLE_GAME and
// TOOL, as a load from the load-game screen would. A refused file must leave the running game and the
// game's own state exactly as they were. An accepted one must give a state within its limits that the game's rules can
// play on, and writing it again must give bytes that load to the very same game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/BoardGame.h"
#include "board/GameType.h"
#include "board/PuzzleSeries.h"
#include "board/SavedGames.h"
#include "board/Spares.h"
#include "board/TimeChallenge.h"
#include "board/ToolBox.h"
#include "board/Zapper.h"
#include "FuzzGame.h"

namespace {

using namespace BOARD;
using namespace BOARD::FUZZ;

// Six tiles in a row, the last one held as a locked spare.
void StartGame(BoardGame& game, GameType type) {
    PlaceSixInARow(game);
    game.Board().Tile(5).removed = true;
    game.Board().SetGameType(static_cast<int32_t>(type));
    game.History().ResetUndo();
    game.Play().ResetClock(false);
}

void FuzzSpares(std::string_view bytes) {
    Session session("SPARES");
    BoardGame& game = session.game;
    SavedGames& saves = session.saves;
    StartGame(game, GameType::Spares);
    SpareState state{5, true};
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
    Session session("ZAPPER");
    BoardGame& game = session.game;
    SavedGames& saves = session.saves;
    StartGame(game, GameType::Zapper);
    ZapState state{7, -1};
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

void FuzzTimeChallenge(std::string_view bytes) {
    Session session("TIME_CHALLENGE");
    BoardGame& game = session.game;
    SavedGames& saves = session.saves;
    StartGame(game, GameType::TimeChallenge);
    TimeState state{75, 5, 6, kTimeMedium};
    saves.SetSaveExtraHook(TimeChallengeSaveHook(saves, state));
    saves.SetLoadExtraHook(TimeChallengeLoadHook(saves, state));

    const std::string before = BoardBytes(game);
    if (!saves.LoadBytes(bytes, "fuzz")) {
        if (saves.Error().empty() || BoardBytes(game) != before || state.allowance != 75 || state.bonus != 5 ||
            state.pairs != 6 || state.difficulty != kTimeMedium)
            std::abort();
        return;
    }
    if (state.allowance < 0 || state.bonus < 0 || state.pairs < 0 || state.difficulty < kTimeEasy ||
        state.difficulty > kTimeHard)
        std::abort();

    SaveWriter again;
    if (!TimeChallengeSaveHook(saves, state)(again)) std::abort();
    const std::string loaded = BoardBytes(game);
    const TimeState kept = state;
    if (!saves.LoadBytes(again.Bytes(), "fuzz again") || BoardBytes(game) != loaded ||
        state.allowance != kept.allowance || state.bonus != kept.bonus || state.pairs != kept.pairs ||
        state.difficulty != kept.difficulty)
        std::abort();

    // The countdown on whatever came in: its text and score stay within what the screen can show.
    const uint32_t elapsed = game.Clock().Seconds();
    const LuString text = TimeLeftText(state, elapsed);
    if (text.compare(0, 7, "TIME   ") != 0 || text.size() > 7 + 16) std::abort();
    if (TimeUp(state, elapsed) != (TimeScore(state, elapsed) == 0)) std::abort();
    CountPair(state, game.Board().BoardCleared());
    if (state.pairs != kept.pairs + 1 || state.allowance < kept.allowance) std::abort();
}

void FuzzPuzzle(std::string_view bytes) {
    Session session("PUZZLE_GAME");
    BoardGame& game = session.game;
    SavedGames& saves = session.saves;
    StartGame(game, GameType::PuzzleGame);
    int32_t current = 23;
    saves.SetSaveExtraHook(PuzzleSaveHook(saves, [&current] { return current; }));
    saves.SetLoadExtraHook(PuzzleLoadHook(saves, [&current](int32_t puzzle) { current = puzzle; }));

    const std::string before = BoardBytes(game);
    if (!saves.LoadBytes(bytes, "fuzz")) {
        if (saves.Error().empty() || BoardBytes(game) != before || current != 23) std::abort();
        return;
    }
    if (!ValidPuzzle(current)) std::abort();

    SaveWriter again;
    if (!PuzzleSaveHook(saves, [&current] { return current; })(again)) std::abort();
    const std::string loaded = BoardBytes(game);
    const int32_t kept = current;
    current = NextPuzzle(kept);
    if (!saves.LoadBytes(again.Bytes(), "fuzz again") || BoardBytes(game) != loaded || current != kept) std::abort();
}

void FuzzTools(std::string_view bytes) {
    Session session("TOOL");
    BoardGame& game = session.game;
    SavedGames& saves = session.saves;
    StartGame(game, GameType::Tool);
    ToolState state;
    state.counters = {1, 2, 3, 4, 5, 6};
    state.awards = {{0, 1, 3}};
    const ToolState start = state;
    saves.SetSaveExtraHook(ToolSaveHook(saves, state));
    saves.SetLoadExtraHook(ToolLoadHook(saves, state));

    auto same = [](const ToolState& a, const ToolState& b) {
        if (a.counters != b.counters || a.awards.size() != b.awards.size()) return false;
        for (size_t k = 0; k < a.awards.size(); ++k) {
            const WILD_AWARD &x = a.awards[k], &y = b.awards[k];
            if (x.first != y.first || x.second != y.second || x.tool != y.tool) return false;
        }
        return true;
    };
    const std::string before = BoardBytes(game);
    if (!saves.LoadBytes(bytes, "fuzz")) {
        if (saves.Error().empty() || BoardBytes(game) != before || !same(state, start)) std::abort();
        return;
    }
    RovizBoard& board = game.Board();
    for (int32_t uses : state.counters) {
        if (uses < 0 || uses > kMaxToolUses) std::abort();
    }
    for (const WILD_AWARD& a : state.awards) {
        if (a.first < 0 || a.first >= board.Count() || a.second < 0 || a.second >= board.Count() ||
            a.first == a.second || !ToolRules::IsTool(a.tool))
            std::abort();
    }

    SaveWriter again;
    if (!ToolSaveHook(saves, state)(again)) std::abort();
    const std::string loaded = BoardBytes(game);
    const ToolState kept = state;
    if (!saves.LoadBytes(again.Bytes(), "fuzz again") || BoardBytes(game) != loaded || !same(state, kept))
        std::abort();

    // The rules on whatever came in: through the whole history and back, every counter stays in range,
    // and a recorded pair gives its recorded tool.
    ToolRules rules(game, state);
    rules.RescuePossible();
    int tool = -1;
    while (rules.Undo(tool)) {
        if (tool >= kToolCount) std::abort();
    }
    while (rules.Redo(tool)) {
        if (tool >= kToolCount) std::abort();
    }
    for (int32_t uses : state.counters) {
        if (uses < 0 || uses > kMaxToolUses) std::abort();
    }
    if (!state.awards.empty()) {
        const WILD_AWARD first = state.awards.front();
        const size_t records = state.awards.size();
        if (static_cast<int32_t>(rules.AwardWildPair(first.second, first.first)) != first.tool ||
            state.awards.size() != records)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzSpares(bytes);
    FuzzZapper(bytes);
    FuzzTimeChallenge(bytes);
    FuzzPuzzle(bytes);
    FuzzTools(bytes);
    return 0;
}
