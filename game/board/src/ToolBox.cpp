// The tool game on the board: counters, the wild-card deal and awards, the rescue, the saved-game data.
#include "board/ToolBox.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "board/Dealer.h"
#include "common/Random.h"

namespace BOARD {

namespace {

// The size of one saved award: three int32 values, in the order first tile, second tile, tool.
constexpr size_t kAwardBytes = 12;

}  // namespace

ToolRules::ToolRules(BoardGame& game, ToolState& state)
    : board_(game.Board()), history_(game.History()), state_(state) {}

void ToolRules::NewGame(bool wildcard) {
    // A wild-card game starts every tool at zero uses, and any other game starts each tool at
    // kStartingUses; awards from the previous game are dropped.
    state_.counters.fill(wildcard ? 0 : kStartingUses);
    state_.awards.clear();
}

void ToolRules::DealWildCards(uint32_t dealNumber) {
    // The sequence is seeded from the deal number, so the same deal number repeats the same choice
    // of wild pairs.
    DealSequence sequence(dealNumber + DealSequence::kWildCards);
    auto below = [&](size_t count) {
        const int bound = static_cast<int>(count);
        // Deal number 0 draws from COMMON::RandomRange instead, so that choice is not repeatable;
        // both branches give an index in 0..count-1, so count must be at least 1.
        return static_cast<size_t>(dealNumber > 0 ? static_cast<int>(sequence.Below(static_cast<uint32_t>(bound)))
                                                  : COMMON::RandomRange(0, bound - 1));
    };
    const int n = board_.Count();
    std::vector<bool> chosen(static_cast<size_t>(n), false);
    // A tile is open while it is neither chosen already nor removed.
    auto open = [&](int i) { return !chosen[static_cast<size_t>(i)] && !board_.Tile(i).removed; };
    // The partners of a tile that are still open to be chosen.
    auto partners = [&](int a) {
        std::vector<int> list;
        for (int b : board_.MatchingTiles(a)) {
            if (open(b)) list.push_back(b);
        }
        return list;
    };
    // Up to kWildPairs pairs are chosen, or fewer if the candidates run out first.
    for (int pair = 0; pair < kWildPairs; ++pair) {
        // Only tiles that still have a partner: a tile whose partners are all chosen would make the
        // draw of its partner endless.
        std::vector<int> candidates;
        for (int a = 0; a < n; ++a) {
            if (open(a) && !partners(a).empty()) candidates.push_back(a);
        }
        if (candidates.empty()) break;
        const int a = candidates[below(candidates.size())];
        // This list is not empty, because `a` was only a candidate while it had an open partner.
        const std::vector<int> list = partners(a);
        const int b = list[below(list.size())];
        chosen[static_cast<size_t>(a)] = true;
        chosen[static_cast<size_t>(b)] = true;
    }
    // Faces change only after every pair is chosen, so MatchingTiles sees the original faces
    // throughout the draw.
    for (int i = 0; i < n; ++i) {
        if (chosen[static_cast<size_t>(i)]) board_.Tile(i).face = kWildFace;
    }
}

bool ToolRules::UseTool(Tool tool) {
    // The tool's value indexes the counters, so it must be below kToolCount.
    int32_t& uses = state_.counters[static_cast<size_t>(tool)];
    // With no uses left, the tool is refused and the counter stays unchanged.
    if (uses <= 0) return false;
    --uses;
    return true;
}

void ToolRules::GrantTool(Tool tool) {
    int32_t& uses = state_.counters[static_cast<size_t>(tool)];
    // Capped at kMaxToolUses, so a grant made at the cap changes nothing.
    uses = std::min(uses + 1, kMaxToolUses);
}

bool ToolRules::RescuePossible() const {
    // Any remaining use of Shuffle, Swap or Clone counts as a rescue, whatever the board looks
    // like.
    if (Uses(Tool::Shuffle) > 0 || Uses(Tool::Swap) > 0 || Uses(Tool::Clone) > 0) return true;
    if (Uses(Tool::Flip) <= 0) return false;
    for (int i = 0; i < board_.Count(); ++i) {
        const ROVIZ_TILE& t = board_.Tile(i);
        // Flip alone counts only when some tile still on the board has a z greater than 1.
        if (!t.removed && t.z > 1) return true;
    }
    return false;
}

const WILD_AWARD* ToolRules::FindAward(int a, int b) const {
    for (const WILD_AWARD& award : state_.awards) {
        // The pair is matched in either order.
        if ((award.first == a && award.second == b) || (award.first == b && award.second == a)) return &award;
    }
    return nullptr;
}

Tool ToolRules::AwardWildPair(int a, int b) {
    // A random tool is drawn even when a recorded award then replaces it.
    Tool tool = static_cast<Tool>(COMMON::RandomRange(0, kToolCount - 1));
    // A pair that is matched again after an undo gets the tool it got before and is not recorded
    // twice, which keeps awards at one per pair, the limit ReadToolData relies on.
    if (const WILD_AWARD* recorded = FindAward(a, b)) {
        tool = static_cast<Tool>(recorded->tool);
    } else {
        state_.awards.push_back({a, b, static_cast<int32_t>(tool)});
    }
    GrantTool(tool);
    return tool;
}

bool ToolRules::Undo(int& tool) { return Step(true, tool); }

bool ToolRules::Redo(int& tool) { return Step(false, tool); }

bool ToolRules::Step(bool back, int& tool) {
    tool = -1;
    const int n = board_.Count();
    // Copies the first n tile records before the history step, so that comparing afterwards shows
    // what the step changed.
    std::vector<ROVIZ_TILE> before(board_.Tiles().begin(), board_.Tiles().begin() + n);
    // When the history cannot step, the method returns false with tool -1, and nothing has
    // changed.
    if (!(back ? history_.Undo() : history_.Redo())) return false;
    int changed[2] = {-1, -1};
    int changedCount = 0;
    bool pairMoved = true;  // both changed tiles went off or came back on
    for (int i = 0; i < n; ++i) {
        const ROVIZ_TILE& was = before[static_cast<size_t>(i)];
        const ROVIZ_TILE& now = board_.Tile(i);
        // Only a change to `removed` or to `face` counts as a change.
        if (was.removed == now.removed && was.face == now.face) continue;
        if (changedCount < 2) changed[changedCount] = i;
        pairMoved = pairMoved && was.removed != now.removed;
        ++changedCount;
    }
    // Only a step that took exactly two tiles off, or put exactly two back, can be a matched wild
    // pair; any other step returns true with tool -1.
    if (changedCount != 2 || !pairMoved) return true;
    const WILD_AWARD* award = FindAward(changed[0], changed[1]);
    if (!award) return true;
    tool = award->tool;
    // Undoing takes the award back (UseTool does nothing at zero uses); redoing grants it again.
    if (back) {
        UseTool(static_cast<Tool>(tool));
    } else {
        GrantTool(static_cast<Tool>(tool));
    }
    return true;
}

void WriteToolData(SaveWriter& out, const ToolState& state) {
    // The order must match ReadToolData: kToolCount counters, the award count, then three values
    // per award.
    for (int32_t uses : state.counters) out.PutInt32(uses);
    out.PutInt32(static_cast<int32_t>(state.awards.size()));
    for (const WILD_AWARD& award : state.awards) {
        out.PutInt32(award.first);
        out.PutInt32(award.second);
        out.PutInt32(award.tool);
    }
}

bool ReadToolData(SaveReader& in, int32_t tiles, ToolState& state, LuString& why) {
    ToolState read;
    for (int k = 0; k < kToolCount; ++k) {
        int32_t& uses = read.counters[static_cast<size_t>(k)];
        if (!in.ReadInt32(uses)) {
            why = LuString::format("the file ends before the uses of tool %d", k);
            return false;
        }
        // A single counter out of range rejects the whole file.
        if (uses < 0 || uses > kMaxToolUses) {
            why = LuString::format("%d uses of tool %d, expected 0..%d", uses, k, kMaxToolUses);
            return false;
        }
    }
    int32_t count = 0;
    if (!in.ReadInt32(count)) {
        why = "the file ends before the number of wild-card awards";
        return false;
    }
    // Every award names another pair of tiles, so a board of N tiles gives at most N (N - 1) / 2.
    const int64_t pairs = static_cast<int64_t>(std::max(tiles, 0)) * (std::max(tiles, 1) - 1) / 2;
    if (count < 0 || count > pairs) {
        why = LuString::format("%d wild-card awards, expected 0..%lld", count, static_cast<long long>(pairs));
        return false;
    }
    // The count is checked against the bytes left before reserving, so a huge count cannot reserve
    // memory that the file cannot fill.
    if (static_cast<uint64_t>(count) * kAwardBytes > in.Remaining()) {
        why = LuString::format("the file ends before the %d wild-card awards", count);
        return false;
    }
    read.awards.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        WILD_AWARD award;
        if (!in.ReadInt32(award.first) || !in.ReadInt32(award.second) || !in.ReadInt32(award.tool)) {
            why = LuString::format("the file ends in wild-card award %d", k);
            return false;
        }
        const bool onBoard = award.first >= 0 && award.first < tiles && award.second >= 0 && award.second < tiles;
        // Both tiles must lie on the board and must be two different tiles.
        if (!onBoard || award.first == award.second) {
            why = LuString::format("wild-card award %d names tiles %d and %d of %d", k, award.first, award.second,
                                   tiles);
            return false;
        }
        if (!ToolRules::IsTool(award.tool)) {
            why = LuString::format("wild-card award %d gives tool %d, expected 0..%d", k, award.tool, kToolCount - 1);
            return false;
        }
        read.awards.push_back(award);
    }
    // The caller's state is replaced only after every check has passed.
    state = std::move(read);
    return true;
}

SavedGames::SaveHook ToolSaveHook(SavedGames& saves, const ToolState& state) {
    return saves.OwnDataSaveHook([&state](SaveWriter& out) { WriteToolData(out, state); });
}

SavedGames::LoadHook ToolLoadHook(SavedGames& saves, ToolState& state, SavedGames::Apply loaded) {
    return saves.OwnDataLoadHook<ToolState>(
        [](SaveReader& in, const SAVED_COMMON& common, ToolState& read, LuString& why) {
            // The saved game's common tile count is passed on, so the awards are checked against
            // the board that was saved.
            return ReadToolData(in, common.count, read, why);
        },
        [&state, loaded](ToolState& read) {
            state = std::move(read);
            if (loaded) loaded();
        });
}

}  // namespace BOARD
