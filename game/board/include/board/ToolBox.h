// The rules of the tool game on the board, in both flavours: six tools with their counters, the
// wild-card deal (eight pairs of face 42 that match only each other), the awards for matched wild-card
// pairs and how undo and redo take them back and give them again, the rescue the tools give when no
// pair is free, and the game's saved-game data with the hooks that carry it.
//
// Lifetimes: ToolState is rules state of the running game (counters and awards are saved with the
// game; the history restores the board only, the counters follow it solely through recorded awards).
// Which tool is armed and its chosen tile are interface state and stay with the screen.
//
// Nothing here draws or switches a button: each operation says what the screen owes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/BoardGame.h"
#include "board/SaveStream.h"
#include "board/SavedGames.h"
#include "common/LuString.h"

namespace BOARD {

// The tools, by counter index.
enum class Tool : int32_t { Hint = 0, Shuffle = 1, Flip = 2, EasyPick = 3, Clone = 4, Swap = 5 };
inline constexpr int kToolCount = 6;
// Uses of each tool at the start of the tool flavour (the wild-card flavour starts with none).
inline constexpr int32_t kStartingUses = 2;
// A counter never grows beyond this; a saved game naming more is damaged.
inline constexpr int32_t kMaxToolUses = 9999;
// Pairs of wild cards dealt in the wild-card flavour.
inline constexpr int kWildPairs = 8;

// One award for a matched wild-card pair: the two tiles (in either order) and the tool it gave.
struct WILD_AWARD {
    int32_t first = 0;
    int32_t second = 0;
    int32_t tool = 0;
};

struct ToolState {
    std::array<int32_t, kToolCount> counters{};  // uses left; a tool's button is enabled iff > 0
    std::vector<WILD_AWARD> awards;              // in award order; one record per pair of tiles
};

class ToolRules {
public:
    // Game and state must outlive the rules object.
    ToolRules(BoardGame& game, ToolState& state);
    ToolRules(const ToolRules&) = delete;
    ToolRules& operator=(const ToolRules&) = delete;

    // The counters of a new game (2 each for tools, 0 for wild cards) and no awards.
    void NewGame(bool wildcard);
    // After the faces were dealt: up to eight pairs of tiles that matched each other get face 42, so
    // every face still comes in matching pairs. Fewer pairs on a board too small for eight. The caller
    // then starts the history.
    // A numbered deal (`dealNumber` > 0) places the same wild cards every time; any other deal draws
    // them from the program's generator.
    void DealWildCards(uint32_t dealNumber = 0);

    static bool IsTool(int tool) { return tool >= 0 && tool < kToolCount; }
    int32_t Uses(Tool tool) const { return state_.counters[static_cast<int>(tool)]; }
    // One use spent when any is left; answers whether the counter changed (at 0 the button goes off).
    bool UseTool(Tool tool);
    // One use more (up to kMaxToolUses); the button goes on.
    void GrantTool(Tool tool);
    // Whether a board without a free pair can still be played on: a shuffle, swap or clone is left, or
    // a flip is left and some tile in play stands above the bottom layer.
    bool RescuePossible() const;

    // A wild-card pair (a, b) was matched: the tool recorded for that pair is given again, otherwise a
    // random tool is drawn and recorded. Answers the tool granted. The caller plays
    // "Tool - Wildcard.tgw" and redraws the tool panel.
    Tool AwardWildPair(int a, int b);
    // The recorded award of a pair (either order), or null.
    const WILD_AWARD* FindAward(int a, int b) const;

    // Undo and redo through the history: a step that takes back (or puts again) exactly one recorded
    // wild-card pair takes its tool back (a counter at 0 stays 0) or gives it again. False when there
    // is no step. `tool` is the tool whose counter the step changed, or -1. The history redraws the
    // board; the caller updates the undo and redo buttons and, for a tool, the panel.
    bool Undo(int& tool);
    bool Redo(int& tool);

    const ToolState& State() const { return state_; }

private:
    bool Step(bool back, int& tool);

    RovizBoard& board_;
    UndoHistory& history_;
    ToolState& state_;
};

// The game's own data after the common part of a saved game: the six counters, the number of awards,
// then each award (first tile, second tile, tool), all int32.
void WriteToolData(SaveWriter& out, const ToolState& state);
// False, with `why` set, when the data is cut short or out of range: a counter outside
// 0..kMaxToolUses, an award count that is negative, larger than the pairs of `tiles` tiles or than
// what is left of the file, an award naming a tile outside 0..tiles - 1 or twice the same tile, a tool
// outside 0..5. Nothing is allocated beyond what the file's remaining bytes can hold.
bool ReadToolData(SaveReader& in, int32_t tiles, ToolState& state, LuString& why);

// The hooks the tool game's screen installs while it is current. The load hook checks the whole file
// before anything changes; a refused file leaves the game and `state` as they were (the loader shows
// "Error loading file from disk"). An accepted one is applied, `state` set, and then `loaded` runs
// (the screen disarms and sets its buttons and counters). Both objects must outlive the hooks.
SavedGames::SaveHook ToolSaveHook(SavedGames& saves, const ToolState& state);
SavedGames::LoadHook ToolLoadHook(SavedGames& saves, ToolState& state, SavedGames::Apply loaded = {});

}  // namespace BOARD
