// The search decides partners rather than moves. Once every tile's partner is fixed, taking any pair
// whose two tiles are free is never wrong (taking tiles only ever frees others), so the only real
// choices are who goes with whom. The search therefore
//   - takes every committed pair as soon as both its tiles are free, and commits forced pairs (the
//     last two open tiles of a face group, a tile with one possible partner left): safe moves;
//   - takes a face group whose open tiles are all free at once (safe moves, too: those tiles match
//     nothing else);
//   - branches only on the partner of one free tile of a group with two or more free open tiles,
//     trying its free partners first, the pair that frees the most tiles first, a freed tile that
//     can be taken at once counting double (ordering);
//   - drops a position where some tile can no longer be paired, because every other open tile of its
//     group lies on it or under it in one stack (pruning);
//   - weighs the three ways of pairing each group of four against those of the groups its tiles wait
//     for (by stacking, or standing in one row): a pairing whose pairs would wait for each other in
//     a circle with each pairing the other group has left is dropped, and a group left one pairing
//     is committed (the pairings);
//   - drops a position whose tiles could not all go even under a looser rule, where a tile may go
//     whenever another open tile of its group is free with it or gone before it, in a group of two
//     or four one that a pairing left to the group pairs it with (the looser game: it finds groups
//     whose tiles are never free two at a time, and with them most dead ends long before the board
//     stops), played where the position holds a commitment its parent did not;
//   - from the fifth run on, except every third run, tries at every position each pairing left to each
//     group of four in the looser game, and strikes those under which it leaves tiles over for the
//     positions below (looking ahead): a group left one pairing is committed, a group left none proves
//     the position lost, and the other groups' pairings narrow in turn;
//   - once the first runs have not decided the deal, tries every pairing of every group of four on
//     the position given with a short search and strikes those it proves lost (probing): no winning
//     line uses them, and the pairings and the looser game are the stronger for it all search long;
//     a short search that clears the board ends the search; again each time the runs double;
//   - remembers positions proven lost (removed tiles and commitments) in a transposition table keyed
//     by two Zobrist hashes;
//   - restarts after runs of Luby's lengths with the ordering shaken a little more each time, keeping
//     the table, which cuts the long tail of deals where the first choices were wrong; every third
//     run chooses its branches by the best pair rather than by the fewest answers; after sixteen
//     runs every other run keeps the first ordering, to finish a proof of loss (steady runs);
//   - in three shaken runs of four, pairs a free tile of a group of more than four open tiles only
//     with a free partner when it has one (a narrowed run): with two sets of faces on a large board
//     a tile rarely has to wait for a buried partner, and the narrowed tree reaches a winning line
//     sooner. A narrowed run proves a position lost only where its own tree left no partner out (only
//     those go into the table), and only a run in full ends the search with a loss.
// Freedom is kept up to date incrementally: every tile counts the tiles on it and beside it, and a
// removal or its undo touches only the tiles it held up.
#include "solver/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <unordered_map>

#include "SolverTables.h"
#include "board/Tile.h"

namespace SOLVER {
namespace {

using Clock = std::chrono::steady_clock;
using detail::BuildGeometry;
using detail::Cell;
using detail::kRemoved;
using detail::kCovers;
using detail::kLeftOf;
using detail::kRightOf;
using detail::Geometry;
using detail::LostTable;
using detail::MatchClass;
using detail::SameLayout;

// The tile paired with tile k of a group of four in pairing i (the pairings as kPairingOf lists them).
constexpr int kMateOf[4][3] = {{1, 2, 3}, {0, 3, 2}, {3, 0, 1}, {2, 1, 0}};

}  // namespace

struct Solver::Impl {
    Impl() {
        uint64_t s = 0x5DEECE66Dull;
        for (auto& k : key1) k = SplitMix(s);
        for (auto& k : key2) k = SplitMix(s);
    }
    static uint64_t SplitMix(uint64_t& s) {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    SolverAnswer Solve(const Position& position, const SolverOptions& options);

    bool Setup(const Position& position);
    bool CellFree(const Cell& c) const { return c.by[kCovers] == 0 && (easy || c.by[kLeftOf] == 0 || c.by[kRightOf] == 0); }
    bool IsFreeNow(int t) const {
        const size_t s = static_cast<size_t>(t);
        return CellFree(cells[s]);
    }
    void Refresh(int t) {
        const size_t s = static_cast<size_t>(t);
        if (removed[s]) return;
        const uint8_t f = IsFreeNow(t);
        if (f == freeFlag[s]) return;
        SetFree(s, f);
        MarkDirty(group[s]);
    }
    // Groups whose tiles changed (freedom, partner, presence) since Propagate last looked at them.
    void MarkDirty(int g) {
        const size_t s = static_cast<size_t>(g);
        if (dirty[s]) return;
        dirty[s] = 1;
        dirtyList.push_back(g);
    }
    void ClearDirty() {
        for (int g : dirtyList) dirty[static_cast<size_t>(g)] = 0;
        dirtyList.clear();
    }
    // Two tiles one of which lies on the other can never go together, as long as the position was
    // reached by taking tiles from the top; otherwise stacking tells nothing.
    bool CanPair(int a, int b) const { return !stackingHolds || geometry.CanPair(a, b); }
    bool Free(int t) const { return freeFlag[static_cast<size_t>(t)] != 0; }
    // freeFlag, and the same as a bit set for the looser game's start.
    void SetFree(size_t s, uint8_t f) {
        freeFlag[s] = f;
        const uint64_t bit = uint64_t{1} << (s & 63);
        freeBits[s >> 6] = f ? freeBits[s >> 6] | bit : freeBits[s >> 6] & ~bit;
    }
    bool Gone(int t) const { return removed[static_cast<size_t>(t)] != 0; }
    int Partner(int t) const { return partner[static_cast<size_t>(t)]; }
    void Remove(int t);
    void Restore(int t);

    // The trail: commitments (these two tiles will go together), removals, and pairings struck by
    // looking ahead (a: the pairing group, b: what was struck there before), undone in reverse.
    enum class StepKind : uint8_t { Commitment, Removal, Strike };
    struct Step {
        int16_t a, b;
        StepKind kind;
    };
    uint64_t PairKey(int a, int b, const std::array<uint64_t, BOARD::kMaxTiles>& keys) const {
        uint64_t s = keys[static_cast<size_t>(a)] + keys[static_cast<size_t>(b)];
        return SplitMix(s);
    }
    void TogglePair(int a, int b) {
        h1 ^= PairKey(a, b, key1);
        h2 ^= PairKey(a, b, key2);
    }
    void Commit(int a, int b) {
        MarkDirty(group[static_cast<size_t>(a)]);
        partner[static_cast<size_t>(a)] = b;
        partner[static_cast<size_t>(b)] = a;
        TogglePair(a, b);
        trail.push_back({static_cast<int16_t>(a), static_cast<int16_t>(b), StepKind::Commitment});
    }
    // Takes a committed pair of free tiles; its commitment leaves the key with it.
    void RemovePair(int a, int b) {
        Remove(a);
        Remove(b);
        TogglePair(a, b);
        line.push_back({static_cast<int16_t>(a), static_cast<int16_t>(b)});
        trail.push_back({static_cast<int16_t>(a), static_cast<int16_t>(b), StepKind::Removal});
    }
    void UndoTo(size_t mark) {
        while (trail.size() > mark) {
            const Step step = trail.back();
            trail.pop_back();
            if (step.kind == StepKind::Strike) {
                struck[static_cast<size_t>(step.a)] = static_cast<uint8_t>(step.b);
                continue;
            }
            TogglePair(step.a, step.b);
            if (step.kind == StepKind::Removal) {
                line.pop_back();
                Restore(step.b);
                Restore(step.a);
            } else {
                partner[static_cast<size_t>(step.a)] = partner[static_cast<size_t>(step.b)] = -1;
            }
        }
        // Witnesses recorded below this position describe it no longer.
        while (!witnesses.empty() && witnesses.back().mark > mark) {
            currentWitness[static_cast<size_t>(witnesses.back().key)] = witnesses.back().replaced;
            witnesses.pop_back();
        }
        // Back at a position Propagate had finished with.
        ClearDirty();
    }

    bool Propagate(size_t from);
    void BuildPairings();
    void RowBeyond(int a, int b, std::vector<uint64_t>& out);
    int CheckPairings();
    bool ProbePairings();
    int Probe(std::initializer_list<std::pair<int, int>> pairings);
    bool PairingOpen(int a, int b) const;
    bool PerfectlyPairable(const std::vector<int>& u) const;
    bool CommitmentsDeadlock(size_t from);
    bool SideChain(int t, bool rightward, int target, std::vector<uint64_t>& out);
    void AddBefore(int a, int b);
    int Freed(int t, int other) const;
    // What freeing d is worth: more when it can be taken at once, with its partner or a free
    // tile of its group (not counting the pair being taken).
    int Gain(int d, int t, int other) const {
        const int p = Partner(d);
        if (p >= 0) return Free(p) && p != t && p != other ? 2 : 1;
        const size_t g = static_cast<size_t>(group[static_cast<size_t>(d)]);
        for (int i = groupStart[g]; i < groupStart[g + 1]; ++i) {
            const int u = groupTiles[static_cast<size_t>(i)];
            if (u != d && u != t && u != other && !Gone(u) && Partner(u) < 0 && Free(u)) return 2;
        }
        return 1;
    }
    int Score(int a, int b) {
        const int s = (Freed(a, b) + Freed(b, a)) * 1000 + geometry.weight[static_cast<size_t>(a)] +
                      geometry.weight[static_cast<size_t>(b)];
        return restart == 0 || steady ? s : s + static_cast<int>(SplitMix(noise) % static_cast<uint64_t>(kNoiseSpan * restart));
    }
    bool ChooseBranch(int& tile, std::vector<int>& partners);
    // Whether a may still be committed to b as far as the pairings say (always, without pruning). A
    // commitment that closes a circle of waiting is refused by the position it leads to: checking it
    // here as well, for every candidate of every group, cost more than the positions it saved.
    bool Viable(int a, int b) const { return !opt.pruning || !stackingHolds || PairingOpen(a, b); }
    bool OutOfBudget();
    bool LooseClears();
    int LoosePlay(int rest);
    void LooseTake(int t, int& rest);  // rest: the tiles the looser game has still to take
    void LooseTakeWithMate(int t, int slot, int& rest);
    bool LooseFree(int t) const { return CellFree(loose[static_cast<size_t>(t)]); }
    bool Search();
    bool HoldsNewCommitment(size_t mark) const;
    int LookAhead();
    bool WitnessHolds(size_t slot, int pairing) const;
    void KeepWitness(size_t slot, int pairing);
    void NoteMemory() {
        const size_t state = (removed.size() + freeFlag.size() + freeBits.size() * 8) + (cells.size() + loose.capacity()) * sizeof(Cell) +
                             (group.size() + partner.size() + groupTiles.size() + groupStart.size()) * 4 +
                             trail.capacity() * sizeof(Step) + line.capacity() * sizeof(SolverMove) +
                             branchStack.capacity() * sizeof(int) + looseUnlocked.capacity() +
                             (looseFree.capacity() + looseQueue.capacity()) * sizeof(int);
        // Looking ahead: the witnesses (kept while the search stands below them) and the held game.
        const size_t ahead = witnessTimes.capacity() * sizeof(uint16_t) + witnessDomains.capacity() +
                             witnesses.capacity() * sizeof(Witness) + currentWitness.capacity() * sizeof(int) +
                             heldCells.capacity() * sizeof(Cell) + heldTimes.capacity() * sizeof(uint16_t) +
                             mateOf.capacity() * sizeof(int) + struck.capacity();
        peakBytes = std::max(peakBytes, geometry.Bytes() + table.Bytes() + state + ahead);
    }

    std::array<uint64_t, BOARD::kMaxTiles> key1{}, key2{};
    Geometry geometry;
    bool haveGeometry = false;
    LostTable table;
    SolverOptions opt;
    bool easy = false;
    bool stackingHolds = true;  // no present tile lies on a removed one
    // Some group has more than four tiles left (more than one set of faces). Such a board leaves
    // most tiles several partners, so a wrong pair is rarely fatal and the branch is chosen by the
    // pair that uncovers the most rather than by the fewest answers, which finds lines sooner.
    bool largeGroups = false;

    // Rules state of the search, undone along the trail.
    std::vector<uint8_t> removed, freeFlag;
    std::vector<uint64_t> freeBits;
    std::vector<Cell> cells;                  // gone as `removed`, and what holds each tile up
    std::vector<int> partner;                 // the committed partner, -1 while open
    std::vector<uint8_t> dirty;
    std::vector<int> dirtyList;
    std::vector<int> group;                   // match group of each tile
    std::vector<int> groupStart, groupTiles;  // the tiles of each group
    int remaining = 0;
    uint64_t h1 = 0, h2 = 0;
    std::vector<Step> trail;
    std::vector<SolverMove> line;
    // Scratch, valid only inside one node's own work.
    std::vector<int> open, branchStack;
    std::vector<std::pair<int, int>> ranked, candidates;
    std::vector<uint64_t> reach, seen, chainBits;
    std::vector<int> chainStack;
    // The looser game's state (see LooseClears).
    // loose[t].gone: 0 present and not yet free, 1 taken, 2 present and free (queued once), kRemoved
    // gone before the game (an odd value: gone either way; 1 or 2: ready to be a partner).
    std::vector<Cell> loose;
    std::vector<uint8_t> looseUnlocked;
    std::vector<int> looseFree, looseQueue;
    // Looking ahead asks whether the looser game still clears the board with one group held to one
    // pairing, knowing that it does without: once that group's tiles are gone, the rest goes as it would
    // without, so the game ends there.
    int looseWatch = -1;   // the pairing group held, -1 none
    int looseWatched = -1; // its tiles the game has still to take
    // The tiles of a pairing group the looser game leaves where they are (-1 none): what it reaches so is
    // where each pairing's game for that group goes on from.
    int looseHeld = -1;
    std::vector<Cell> heldCells;
    std::vector<uint16_t> heldTimes;

    // The ways each face group of two or four open tiles can still be paired, weighed against each
    // other: a pairing is dropped when its pairs and those of every remaining pairing of another group
    // would each have to go before the other. Built from the stacking and rows of the position given.
    struct PairingGroup {
        std::array<int, 4> tiles{};
        int count = 0;       // 2 or 4
        uint8_t valid = 0;   // pairings possible on their own: bit i for pairing i
    };
    struct PairingEdge {
        int a = 0, b = 0;                    // two pairing groups
        std::array<uint8_t, 3> forA{}, forB{};  // for each pairing of one, the pairings of the other it allows
        // Whether pairing i of group a and pairing j of group b may stand together, kept on both sides.
        void Allow(int i, int j, bool allowed) {
            uint8_t& ab = forA[static_cast<size_t>(i)];
            uint8_t& ba = forB[static_cast<size_t>(j)];
            ab = static_cast<uint8_t>(allowed ? ab | 1u << j : ab & ~(1u << j));
            ba = static_cast<uint8_t>(allowed ? ba | 1u << i : ba & ~(1u << i));
        }
    };
    std::vector<PairingGroup> pairingGroups;
    // Two groups one of which has tiles waiting for the other's. The edges whose pairings exclude each
    // other come first (activeEdges of them), and only they are weighed at every position; the rest
    // wait for probing to find two pairings lost together.
    std::vector<PairingEdge> pairingEdges;
    size_t activeEdges = 0;
    std::vector<int> pairingSlot;  // each tile's pairing group, -1 for none
    std::vector<int> mateOf;           // per tile and pairing of its group: the tile it pairs with
    std::vector<uint8_t> domain;   // the pairings left to each pairing group at the current node
    std::vector<uint8_t> struck;   // the pairings looking ahead struck on the way to the current node
    bool allPaired = false;        // every tile left belongs to a pairing group
    // Most of looking ahead's answers stand from one position to the next, and a witness says when:
    // the order in which a looser game with the group held to the pairing took that group's tiles
    // (when each tile went, and when each was set free, up to the group's last tile). As long as every
    // tile in it still finds a partner the pairings allow set free before it went, the same order
    // takes that group's tiles again, and only the groups whose pairings changed since need looking
    // at. A witness holds for the positions below the one it was recorded at.
    struct Witness {
        size_t mark;   // the trail's length when recorded
        int key;       // slot * 3 + pairing
        int replaced;  // the witness it stood in for, -1 none
    };
    static constexpr uint16_t kNever = 0xFFFF;
    std::vector<Witness> witnesses;
    std::vector<uint16_t> witnessTimes;   // per witness: each tile's going (0: not taken), then its setting free
    std::vector<uint8_t> witnessDomains;  // per witness: the pairings each group was left when recorded
    std::vector<int> currentWitness;      // per slot * 3 + pairing: the witness in force, -1 none
    size_t lastEmptied = 0;               // the group looking ahead last found no pairing left for
    uint16_t* looseTimes = nullptr;       // where the looser game records its order, when it does
    uint16_t looseClock = 0;
    bool pairingsOn = false;

    uint64_t nodes = 0;
    bool aborted = false;
    // Restarts: each run stops after firstRun times the next Luby number of nodes and tries again
    // with the ordering shaken; the positions proven lost stay in the table, so no proof is lost.
    int restart = 0;
    uint64_t runLimit = 0;
    bool cutOff = false;
    uint64_t noise = 0;
    // The shortest run: 50 positions up to the 144 tiles of a classic deal, growing with the square
    // of the tiles on a larger board (a run must at least reach the end of a line, and a larger
    // board leaves more ways to go wrong before it).
    static constexpr uint64_t kFirstRun = 50;
    uint64_t firstRun = kFirstRun;
    static constexpr int kNoiseSpan = 250;    // the shake: a quarter of a freed tile's worth of score per run
    // Every third run branches on the best pair first even on a board of groups of four: two ways of
    // choosing take turns, and a deal one of them goes wrong on early is often plain to the other.
    static constexpr int kBestFirstEvery = 3;
    // Narrowed runs: every run but each fourth (and the first) leaves out held partners of tiles in
    // groups of more than four open tiles; `narrowed` says the tree of the position being searched
    // has left one out so far (and, once the run is over, whether the run has).
    static constexpr int kFullRunEvery = 4;
    static constexpr int kNarrowAbove = 4;
    static constexpr int kFreeKey = 1000000;  // ordering keys of free partners start here, held ones below
    bool narrow = false;
    // Steady runs: on a board of groups of up to four tiles, from SolverOptions::steadyRun on every
    // other run keeps the first run's ordering unshaken. A deal still open by then is most often lost,
    // and a proof needs one tree searched to its end, which shaken runs never do (each builds
    // another); with the table, each steady run goes on where the last stopped. Large groups leave
    // few deals lost, and there the shaken runs' time is worth more.
    bool steady = false;
    bool narrowed = false;
    bool lookingAhead = false;  // this run looks ahead (SolverOptions::lookahead)
    static constexpr int kPlainEvery = 3;
    static constexpr uint64_t kAheadCost = 20;  // plain positions that cost what one looking ahead does
    Clock::time_point deadline;
    size_t peakBytes = 0;
};

bool Solver::Impl::Setup(const Position& position) {
    const std::vector<SolverTile>& tiles = position.tiles;
    if (!haveGeometry || !SameLayout(geometry, tiles)) {
        BuildGeometry(tiles, geometry);
        haveGeometry = true;
    }
    const size_t n = tiles.size();
    easy = position.rule == Rule::EasyMatch;
    removed.assign(n, 0);
    freeFlag.assign(n, 0);
    freeBits.assign((n + 63) / 64, 0);
    cells.assign(n, Cell{});
    partner.assign(n, -1);
    group.assign(n, 0);
    std::unordered_map<int, int> groupOfClass;
    for (size_t t = 0; t < n; ++t) {
        removed[t] = tiles[t].removed;
        cells[t].gone = removed[t] ? kRemoved : 0;
        const auto [it, added] = groupOfClass.try_emplace(MatchClass(tiles[t].face), static_cast<int>(groupOfClass.size()));
        group[t] = it->second;
    }
    const size_t groups = groupOfClass.size();
    groupStart.assign(groups + 1, 0);
    std::vector<int> present(groups, 0);
    for (size_t t = 0; t < n; ++t) {
        if (!removed[t]) ++present[static_cast<size_t>(group[t])];
        ++groupStart[static_cast<size_t>(group[t]) + 1];
    }
    for (size_t g = 0; g < groups; ++g) groupStart[g + 1] += groupStart[g];
    largeGroups = std::any_of(present.begin(), present.end(), [](int count) { return count > 4; });
    groupTiles.assign(n, 0);
    std::vector<int> fill(groupStart.begin(), groupStart.end() - 1);
    for (size_t t = 0; t < n; ++t) groupTiles[static_cast<size_t>(fill[static_cast<size_t>(group[t])]++)] = static_cast<int>(t);
    const Geometry& geo = geometry;
    for (size_t t = 0; t < n; ++t) {
        if (removed[t]) continue;
        for (int i = geo.holdsStart[t]; i < geo.holdsStart[t + 1]; ++i) {
            const int e = geo.holds[static_cast<size_t>(i)];
            ++cells[static_cast<size_t>(e >> 2)].by[static_cast<size_t>(e & 3)];
        }
    }
    dirty.assign(groups, 0);
    dirtyList.clear();
    for (size_t g = 0; g < groups; ++g) MarkDirty(static_cast<int>(g));
    remaining = 0;
    stackingHolds = true;
    for (size_t t = 0; t < n; ++t) {
        if (removed[t]) continue;
        ++remaining;
        Refresh(static_cast<int>(t));
        for (int i = geo.coversStart[t]; i < geo.coversStart[t + 1]; ++i) {
            if (removed[static_cast<size_t>(geo.covers[static_cast<size_t>(i)])]) stackingHolds = false;
        }
    }
    h1 = h2 = 0;
    trail.clear();
    line.clear();
    branchStack.clear();
    // Tiles of one group pair only among themselves: an odd count can never be cleared.
    return std::all_of(present.begin(), present.end(), [](int count) { return count % 2 == 0; });
}

void Solver::Impl::Remove(int t) {
    const size_t s = static_cast<size_t>(t);
    removed[s] = 1;
    cells[s].gone = kRemoved;
    SetFree(s, 0);
    MarkDirty(group[s]);
    --remaining;
    h1 ^= key1[s];
    h2 ^= key2[s];
    const Geometry& geo = geometry;
    for (int i = geo.holdsStart[s]; i < geo.holdsStart[s + 1]; ++i) {
        const int e = geo.holds[static_cast<size_t>(i)];
        --cells[static_cast<size_t>(e >> 2)].by[static_cast<size_t>(e & 3)];
        Refresh(e >> 2);
    }
}

void Solver::Impl::Restore(int t) {
    const size_t s = static_cast<size_t>(t);
    const Geometry& geo = geometry;
    for (int i = geo.holdsStart[s]; i < geo.holdsStart[s + 1]; ++i) {
        const int e = geo.holds[static_cast<size_t>(i)];
        ++cells[static_cast<size_t>(e >> 2)].by[static_cast<size_t>(e & 3)];
        Refresh(e >> 2);
    }
    removed[s] = 0;
    cells[s].gone = 0;
    SetFree(s, 0);
    ++remaining;
    h1 ^= key1[s];
    h2 ^= key2[s];
    Refresh(t);
}

// Whether four open tiles of a group can be split into two pairs that stacking allows.
bool Solver::Impl::PerfectlyPairable(const std::vector<int>& u) const {
    return (CanPair(u[0], u[1]) && CanPair(u[2], u[3])) || (CanPair(u[0], u[2]) && CanPair(u[1], u[3])) ||
           (CanPair(u[0], u[3]) && CanPair(u[1], u[2]));
}

// Makes every move that can never be wrong, until none is left: a committed pair whose tiles are both
// free is taken; a group whose open tiles are all free is taken whole; the last two open tiles of a
// group, or a tile with one possible partner left, are committed to each other. Answers false when
// some tile can no longer be paired at all (the position is lost).
bool Solver::Impl::Propagate(size_t from) {
    const auto Fail = [this] {
        ClearDirty();
        return false;
    };
    // The pairings may commit pairs, which gives the groups above more to do.
    for (;;) {
        while (!dirtyList.empty()) {
            const size_t g = static_cast<size_t>(dirtyList.back());
            dirtyList.pop_back();
            dirty[g] = 0;
            {
                open.clear();
                for (int i = groupStart[g]; i < groupStart[g + 1]; ++i) {
                    const int t = groupTiles[static_cast<size_t>(i)];
                    if (Gone(t)) continue;
                    const int p = Partner(t);
                    if (p < 0) {
                        open.push_back(t);
                    } else if (t < p && Free(t) && Free(p)) {
                        RemovePair(t, p);
                    }
                }
                if (open.empty()) continue;
                const bool allFree = std::all_of(open.begin(), open.end(), [&](int t) { return Free(t); });
                if (opt.safeMoves && allFree) {
                    for (size_t i = 0; i + 1 < open.size(); i += 2) {
                        Commit(open[i], open[i + 1]);
                        RemovePair(open[i], open[i + 1]);
                    }
                    continue;
                }
                if (open.size() == 2) {
                    if (!CanPair(open[0], open[1])) return Fail();
                    Commit(open[0], open[1]);
                    continue;
                }
                if (!opt.pruning) continue;
                if (open.size() == 4 && !PerfectlyPairable(open)) return Fail();
                for (int t : open) {
                    int candidates = 0, only = -1;
                    for (int p : open) {
                        if (p != t && CanPair(t, p)) {
                            ++candidates;
                            only = p;
                        }
                    }
                    if (candidates == 0) return Fail();
                    if (candidates == 1 && opt.safeMoves) {
                        Commit(t, only);
                        break;
                    }
                }
            }
        }
        if (!pairingsOn) break;
        const int pairings = CheckPairings();
        if (pairings < 0) return Fail();
        if (pairings == 0) break;
    }
    return !opt.pruning || !stackingHolds || !CommitmentsDeadlock(from);
}

namespace {

// The two pairs of pairing i of four tiles (tiles are numbered 0..3 within the group).
constexpr int kPairingOf[3][2][2] = {{{0, 1}, {2, 3}}, {{0, 2}, {1, 3}}, {{0, 3}, {1, 2}}};

}  // namespace

// Adds to `out` the tiles that must be gone before a and b when both stand in one row of present
// tiles (see AddBefore), with everything lying on them.
void Solver::Impl::RowBeyond(int a, int b, std::vector<uint64_t>& out) {
    const size_t w = static_cast<size_t>(geometry.words);
    reach.assign(w, 0);
    AddBefore(a, b);
    for (size_t k = 0; k < w; ++k) {
        uint64_t bits = reach[k];
        while (bits) {
            const int t = static_cast<int>(k * 64) + std::countr_zero(bits);
            bits &= bits - 1;
            const uint64_t* at = &geometry.above[static_cast<size_t>(t) * w];
            for (size_t j = 0; j < w; ++j) out[j] |= at[j];
            out[k] |= uint64_t{1} << (t & 63);
        }
    }
}

// Works out, for the position just set up, every pairing group, the pairings possible on their own,
// and which pairings of two groups exclude each other.
void Solver::Impl::BuildPairings() {
    pairingGroups.clear();
    pairingEdges.clear();
    activeEdges = 0;
    pairingSlot.assign(removed.size(), -1);
    pairingsOn = opt.pruning && opt.pairings && stackingHolds;
    if (!pairingsOn) return;
    const size_t groups = groupStart.size() - 1;
    for (size_t g = 0; g < groups; ++g) {
        PairingGroup pg;
        for (int i = groupStart[g]; i < groupStart[g + 1]; ++i) {
            const int t = groupTiles[static_cast<size_t>(i)];
            if (Gone(t)) continue;
            if (pg.count == 4) {
                pg.count = 5;
                break;
            }
            pg.tiles[static_cast<size_t>(pg.count++)] = t;
        }
        if (pg.count != 2 && pg.count != 4) continue;
        for (int k = 0; k < pg.count; ++k) {
            const size_t t = static_cast<size_t>(pg.tiles[static_cast<size_t>(k)]);
            pairingSlot[t] = static_cast<int>(pairingGroups.size());
        }
        pairingGroups.push_back(pg);
    }
    // Every pair a pairing can hold, with what must be gone before it: six per group of four.
    const size_t w = static_cast<size_t>(geometry.words);
    const size_t slots = pairingGroups.size();
    std::vector<uint64_t> before(slots * 6 * w, 0);
    std::vector<uint8_t> pairOk(slots * 6, 0);
    const auto pairTiles = [&](size_t slot, int i, int j) {
        const PairingGroup& pg = pairingGroups[slot];
        return std::pair{pg.tiles[static_cast<size_t>(kPairingOf[i][j][0])], pg.tiles[static_cast<size_t>(kPairingOf[i][j][1])]};
    };
    for (size_t slot = 0; slot < slots; ++slot) {
        const int pairings = pairingGroups[slot].count == 4 ? 3 : 1;
        for (int i = 0; i < pairings; ++i) {
            for (int j = 0; j < 2; ++j) {
                if (pairingGroups[slot].count == 2 && j == 1) continue;
                const auto [a, b] = pairTiles(slot, i, j);
                const size_t id = slot * 6 + static_cast<size_t>(i * 2 + j);
                pairOk[id] = CanPair(a, b);
                std::vector<uint64_t> out(w, 0);
                RowBeyond(a, b, out);
                std::copy(out.begin(), out.end(), before.begin() + static_cast<std::ptrdiff_t>(id * w));
                // A pair that must wait for one of its own tiles can never go.
                if (((out[static_cast<size_t>(a) >> 6] >> (a & 63)) & 1) || ((out[static_cast<size_t>(b) >> 6] >> (b & 63)) & 1)) pairOk[id] = 0;
            }
        }
    }
    const auto has = [&](size_t id, int t) { return (before[id * w + (static_cast<size_t>(t) >> 6)] >> (t & 63)) & 1; };
    // q must go before p: a tile of q is among those p waits for.
    const auto precedes = [&](size_t p, int q1, int q2) { return has(p, q1) || has(p, q2); };
    struct PairRef {
        size_t id;
        int a, b;
    };
    // Whether the pairs wait for each other in a circle (at most four pairs).
    const auto circular = [&](const std::vector<PairRef>& ps) {
        const size_t m = ps.size();
        std::array<uint8_t, 4> reachOf{};
        for (size_t x = 0; x < m; ++x) {
            for (size_t y = 0; y < m; ++y) {
                if (x != y && precedes(ps[x].id, ps[y].a, ps[y].b)) reachOf[x] |= static_cast<uint8_t>(1u << y);
            }
        }
        for (size_t round = 0; round < m; ++round) {
            for (size_t x = 0; x < m; ++x) {
                uint8_t r = reachOf[x];
                for (size_t y = 0; y < m; ++y) {
                    if ((r >> y) & 1) r |= reachOf[y];
                }
                reachOf[x] = r;
            }
        }
        for (size_t x = 0; x < m; ++x) {
            if ((reachOf[x] >> x) & 1) return true;
        }
        return false;
    };
    const auto pairsOf = [&](size_t slot, int i, std::vector<PairRef>& ps) {
        const int count = pairingGroups[slot].count == 4 ? 2 : 1;
        for (int j = 0; j < count; ++j) {
            const auto [a, b] = pairTiles(slot, i, j);
            ps.push_back({slot * 6 + static_cast<size_t>(i * 2 + j), a, b});
        }
    };
    std::vector<PairRef> ps;
    for (size_t slot = 0; slot < slots; ++slot) {
        PairingGroup& pg = pairingGroups[slot];
        const int pairings = pg.count == 4 ? 3 : 1;
        for (int i = 0; i < pairings; ++i) {
            ps.clear();
            pairsOf(slot, i, ps);
            const bool ok = std::all_of(ps.begin(), ps.end(), [&](const PairRef& r) { return pairOk[r.id] != 0; });
            if (ok && !circular(ps)) pg.valid |= static_cast<uint8_t>(1u << i);
        }
    }
    // Groups whose tiles wait for each other's, in both directions, may exclude each other's pairings;
    // where only one waits for the other, probing may still find two pairings lost together.
    std::vector<uint64_t> waitsFor(slots * w, 0), tilesOf(slots * w, 0);
    for (size_t slot = 0; slot < slots; ++slot) {
        for (int k = 0; k < pairingGroups[slot].count; ++k) {
            const int t = pairingGroups[slot].tiles[static_cast<size_t>(k)];
            tilesOf[slot * w + (static_cast<size_t>(t) >> 6)] |= uint64_t{1} << (t & 63);
        }
        for (size_t id = slot * 6; id < slot * 6 + 6; ++id) {
            for (size_t k = 0; k < w; ++k) waitsFor[slot * w + k] |= before[id * w + k];
        }
    }
    const auto meets = [&](size_t x, size_t y) {
        for (size_t k = 0; k < w; ++k) {
            if (waitsFor[x * w + k] & tilesOf[y * w + k]) return true;
        }
        return false;
    };
    for (size_t x = 0; x < slots; ++x) {
        for (size_t y = x + 1; y < slots; ++y) {
            const bool xy = meets(x, y), yx = meets(y, x);
            if (!xy && !yx) continue;
            PairingEdge e;
            e.a = static_cast<int>(x);
            e.b = static_cast<int>(y);
            bool excludes = false;
            for (int i = 0; i < 3; ++i) {
                if (!((pairingGroups[x].valid >> i) & 1)) continue;
                for (int j = 0; j < 3; ++j) {
                    if (!((pairingGroups[y].valid >> j) & 1)) continue;
                    ps.clear();
                    if (xy && yx) {
                        pairsOf(x, i, ps);
                        pairsOf(y, j, ps);
                    }
                    if (!ps.empty() && circular(ps)) {
                        excludes = true;
                    } else {
                        e.Allow(i, j, true);
                    }
                }
            }
            if (excludes) {
                pairingEdges.insert(pairingEdges.begin() + static_cast<std::ptrdiff_t>(activeEdges++), e);
            } else {
                pairingEdges.push_back(e);
            }
        }
    }
    domain.assign(slots, 0);
    struck.assign(slots, 0);
    // A group of two has one pairing; the other two name the partner as well, never being allowed.
    mateOf.assign(removed.size() * 3, 0);
    for (const PairingGroup& pg : pairingGroups) {
        for (int k = 0; k < pg.count; ++k) {
            for (int i = 0; i < 3; ++i) {
                const int place = pg.count == 4 ? kMateOf[k][i] : 1 - k;
                mateOf[static_cast<size_t>(pg.tiles[static_cast<size_t>(k)]) * 3 + static_cast<size_t>(i)] = pg.tiles[static_cast<size_t>(place)];
            }
        }
    }
    witnesses.clear();
    currentWitness.assign(slots * 3, -1);
    lastEmptied = 0;
    allPaired = true;
    for (size_t t = 0; t < removed.size(); ++t) allPaired = allPaired && (removed[t] || pairingSlot[t] >= 0);
}

// Whether a and b (open tiles of one group) may still become partners as far as the pairings say.
bool Solver::Impl::PairingOpen(int a, int b) const {
    if (!pairingsOn) return true;
    const int slot = pairingSlot[static_cast<size_t>(a)];
    if (slot < 0) return true;
    const PairingGroup& pg = pairingGroups[static_cast<size_t>(slot)];
    for (int i = 0; i < (pg.count == 4 ? 3 : 1); ++i) {
        if (!((domain[static_cast<size_t>(slot)] >> i) & 1)) continue;
        for (int j = 0; j < 2; ++j) {
            const int x = pg.tiles[static_cast<size_t>(kPairingOf[i][j][0])], y = pg.tiles[static_cast<size_t>(kPairingOf[i][j][1])];
            if ((x == a && y == b) || (x == b && y == a)) return true;
        }
    }
    return false;
}

// Narrows every pairing group to the pairings its commitments allow, then drops pairings no remaining
// pairing of a neighbouring group allows, until nothing changes. Answers -1 when a group has no
// pairing left (the position is lost), 1 when a group was left one pairing and its pairs were
// committed, else 0.
int Solver::Impl::CheckPairings() {
    const size_t slots = pairingGroups.size();
    for (size_t slot = 0; slot < slots; ++slot) {
        const PairingGroup& pg = pairingGroups[slot];
        uint8_t d = pg.valid & static_cast<uint8_t>(~struck[slot]);
        if (pg.count == 4) {
            // The first committed tile names the pairing: tile 0 with tile k is pairing k-1, and
            // tile 1 with tile 2 (3) is pairing 2 (1); tile 2 with tile 3 is pairing 0.
            const std::array<int, 4>& t = pg.tiles;
            int p;
            if ((p = Partner(t[0])) >= 0) {
                d &= static_cast<uint8_t>(p == t[1] ? 1 : p == t[2] ? 2 : 4);
            } else if ((p = Partner(t[1])) >= 0) {
                d &= static_cast<uint8_t>(p == t[2] ? 4 : 2);
            } else if (Partner(t[2]) >= 0) {
                d &= 1;
            }
        }
        if (d == 0) return -1;
        domain[slot] = d;
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t k = 0; k < activeEdges; ++k) {
            const PairingEdge& e = pairingEdges[k];
            uint8_t& da = domain[static_cast<size_t>(e.a)];
            uint8_t& db = domain[static_cast<size_t>(e.b)];
            uint8_t na = 0, nb = 0;
            for (int i = 0; i < 3; ++i) {
                if (((da >> i) & 1) && (e.forA[static_cast<size_t>(i)] & db)) na |= static_cast<uint8_t>(1u << i);
                if (((db >> i) & 1) && (e.forB[static_cast<size_t>(i)] & da)) nb |= static_cast<uint8_t>(1u << i);
            }
            if (na == 0 || nb == 0) return -1;
            if (na != da || nb != db) {
                da = na;
                db = nb;
                changed = true;
            }
        }
    }
    int committed = 0;
    for (size_t slot = 0; slot < slots; ++slot) {
        const PairingGroup& pg = pairingGroups[slot];
        const uint8_t d = domain[slot];
        if (pg.count != 4 || (d & (d - 1)) != 0) continue;
        const int i = std::countr_zero(d);
        for (int j = 0; j < 2; ++j) {
            const int x = pg.tiles[static_cast<size_t>(kPairingOf[i][j][0])], y = pg.tiles[static_cast<size_t>(kPairingOf[i][j][1])];
            if (Partner(x) < 0 && !Gone(x)) {
                Commit(x, y);
                committed = 1;
            }
        }
    }
    return committed;
}


// Marks in `out` the present tiles reached from t by stepping to side neighbours in one direction
// (t itself not included); answers whether `target` was among them.
bool Solver::Impl::SideChain(int t, bool rightward, int target, std::vector<uint64_t>& out) {
    const Geometry& geo = geometry;
    // Tiles to t's right are those whose left side t touches, and the other way round.
    const std::vector<int>& startOf = rightward ? geo.leftStart : geo.rightStart;
    const std::vector<int>& list = rightward ? geo.leftOf : geo.rightOf;
    bool found = false;
    chainStack.assign(1, t);
    while (!chainStack.empty()) {
        const size_t u = static_cast<size_t>(chainStack.back());
        chainStack.pop_back();
        for (int i = startOf[u]; i < startOf[u + 1]; ++i) {
            const int v = list[static_cast<size_t>(i)];
            uint64_t& word = out[static_cast<size_t>(v) >> 6];
            const uint64_t bit = uint64_t{1} << (v & 63);
            if (Gone(v) || (word & bit)) continue;
            word |= bit;
            found = found || v == target;
            chainStack.push_back(v);
        }
    }
    return found;
}

// Adds to `reach` the tiles that must be gone before the pair (a, b) can go: those lying on either,
// directly or not; and when both stand in one row of present tiles, everything beyond them on both
// sides, for none of the tiles between can go first, so each must be freed from its outer side.
void Solver::Impl::AddBefore(int a, int b) {
    const size_t w = static_cast<size_t>(geometry.words);
    const uint64_t* aboveA = &geometry.above[static_cast<size_t>(a) * w];
    const uint64_t* aboveB = &geometry.above[static_cast<size_t>(b) * w];
    for (size_t i = 0; i < w; ++i) reach[i] |= aboveA[i] | aboveB[i];
    if (easy || geometry.places[3 * static_cast<size_t>(a) + 2] != geometry.places[3 * static_cast<size_t>(b) + 2]) return;
    chainBits.assign(w, 0);
    int leftTile = -1, rightTile = -1;
    if (SideChain(a, true, b, chainBits)) {
        leftTile = a;
        rightTile = b;
    } else {
        chainBits.assign(w, 0);
        if (SideChain(b, true, a, chainBits)) {
            leftTile = b;
            rightTile = a;
        }
    }
    if (leftTile < 0) return;
    chainBits.assign(w, 0);
    SideChain(leftTile, false, -1, chainBits);
    SideChain(rightTile, true, -1, chainBits);
    for (size_t i = 0; i < w; ++i) reach[i] |= chainBits[i];
}

// Whether the committed pairs still on the board wait for each other in a circle (AddBefore says what
// a pair waits for; a committed tile only goes with its partner), so that they can never all be
// taken. Only circles through a pair committed since trail step `from` are looked for: older ones
// were refused when they formed.
bool Solver::Impl::CommitmentsDeadlock(size_t from) {
    const size_t w = static_cast<size_t>(geometry.words);
    for (size_t k = from; k < trail.size(); ++k) {
        const Step step = trail[k];
        if (step.kind != StepKind::Commitment || Gone(step.a)) continue;
        // reach: every tile that must go before the pair; seen: the tiles already followed.
        reach.assign(w, 0);
        seen.assign(w, 0);
        AddBefore(step.a, step.b);
        const auto has = [&](int t) { return (reach[static_cast<size_t>(t) >> 6] >> (t & 63)) & 1; };
        for (bool grown = true; grown;) {
            grown = false;
            for (size_t i = 0; i < w; ++i) {
                uint64_t fresh = reach[i] & ~seen[i];
                seen[i] |= fresh;
                while (fresh) {
                    const int x = static_cast<int>(i * 64) + std::countr_zero(fresh);
                    fresh &= fresh - 1;
                    if (Gone(x)) continue;
                    const int p = Partner(x);
                    if (p >= 0) {
                        reach[static_cast<size_t>(p) >> 6] |= uint64_t{1} << (p & 63);
                        AddBefore(x, p);
                    } else {
                        const uint64_t* ax = &geometry.above[static_cast<size_t>(x) * w];
                        for (size_t j = 0; j < w; ++j) reach[j] |= ax[j];
                    }
                    grown = true;
                }
            }
            if (has(step.a) || has(step.b)) return true;
        }
    }
    return false;
}

// How many tiles the removal of t (together with `other`) would set free at once.
int Solver::Impl::Freed(int t, int other) const {
    const Geometry& geo = geometry;
    const size_t s = static_cast<size_t>(t);
    const auto lies = [&](int o, size_t d) {
        for (int i = geo.coversStart[static_cast<size_t>(o)]; i < geo.coversStart[static_cast<size_t>(o) + 1]; ++i) {
            if (geo.covers[static_cast<size_t>(i)] == static_cast<int>(d)) return 1;
        }
        return 0;
    };
    int freed = 0;
    for (int i = geo.coversStart[s]; i < geo.coversStart[s + 1]; ++i) {
        const size_t d = static_cast<size_t>(geo.covers[static_cast<size_t>(i)]);
        if (removed[d] || freeFlag[d]) continue;
        const Cell& c = cells[d];
        if (c.by[kCovers] - 1 - lies(other, d) == 0 && (easy || c.by[kLeftOf] == 0 || c.by[kRightOf] == 0)) freed += Gain(static_cast<int>(d), t, other);
    }
    if (!easy) {
        for (int i = geo.leftStart[s]; i < geo.leftStart[s + 1]; ++i) {
            const size_t d = static_cast<size_t>(geo.leftOf[static_cast<size_t>(i)]);
            if (!removed[d] && !freeFlag[d] && cells[d].by[kCovers] == 0 && cells[d].by[kLeftOf] == 1) freed += Gain(static_cast<int>(d), t, other);
        }
        for (int i = geo.rightStart[s]; i < geo.rightStart[s + 1]; ++i) {
            const size_t d = static_cast<size_t>(geo.rightOf[static_cast<size_t>(i)]);
            if (!removed[d] && !freeFlag[d] && cells[d].by[kCovers] == 0 && cells[d].by[kRightOf] == 1) freed += Gain(static_cast<int>(d), t, other);
        }
    }
    return freed;
}

// Picks the decision to branch on: a free open tile of a group with at least two free open tiles (so
// that one answer takes a pair at once), and lists the partners it may get, the most promising first.
// Every winning line pairs that tile with one of them, so trying them all is complete. False when no
// group has two free open tiles: then no pair can ever be taken again.
bool Solver::Impl::ChooseBranch(int& tile, std::vector<int>& partners) {
    const size_t groups = groupStart.size() - 1;
    int bestTile = -1, bestCount = 0, bestScore = 0;
    bool rankedNarrowed = false;  // the chosen tile's partners leave some out
    for (size_t g = 0; g < groups; ++g) {
        int freeOpen = 0, openCount = 0, top = -1, topWeight = 0;
        for (int i = groupStart[g]; i < groupStart[g + 1]; ++i) {
            const int t = groupTiles[static_cast<size_t>(i)];
            if (Gone(t) || Partner(t) >= 0) continue;
            ++openCount;
            if (!Free(t)) continue;
            ++freeOpen;
            // After a restart, tiles that hold up nearly as much take turns.
            const int w = geometry.weight[static_cast<size_t>(t)] + (restart == 0 || steady ? 0 : static_cast<int>(SplitMix(noise) % 8));
            if (top < 0 || w > topWeight) {
                top = t;
                topWeight = w;
            }
        }
        if (freeOpen < 2) continue;
        if (!opt.ordering) {
            bestTile = top;
            break;
        }
        // The group's viable partners for its top tile: free partners first, best pair first; then
        // the others, the least buried first.
        int bestPair = 0, freePartners = 0;
        candidates.clear();
        for (int i = groupStart[g]; i < groupStart[g + 1]; ++i) {
            const int p = groupTiles[static_cast<size_t>(i)];
            if (p == top || Gone(p) || Partner(p) >= 0 || !CanPair(top, p) || !Viable(top, p)) continue;
            int key = -geometry.weight[static_cast<size_t>(p)];
            if (Free(p)) {
                key = Score(top, p);
                bestPair = std::max(bestPair, key);
                key += kFreeKey;
                ++freePartners;
            }
            candidates.emplace_back(key, p);
        }
        const bool left = narrow && freePartners > 0 && openCount > kNarrowAbove &&
                          std::erase_if(candidates, [](const auto& c) { return c.first < kFreeKey; }) > 0;
        const int viable = static_cast<int>(candidates.size());
        // A tile no partner is left for: the position is lost.
        if (viable == 0) return false;
        // Fewest answers first, among equals the pair that uncovers the most; on a board of large
        // groups, and in every third run, the other way round (see largeGroups).
        const bool bestFirst = largeGroups || (!steady && restart % kBestFirstEvery == kBestFirstEvery - 1);
        const bool better = bestFirst ? bestPair > bestScore || (bestPair == bestScore && viable < bestCount)
                                      : viable < bestCount || (viable == bestCount && bestPair > bestScore);
        if (bestTile < 0 || better) {
            bestTile = top;
            bestCount = viable;
            bestScore = bestPair;
            ranked.swap(candidates);
            rankedNarrowed = left;
        }
    }
    if (bestTile < 0) return false;
    tile = bestTile;
    narrowed = narrowed || rankedNarrowed;
    if (!opt.ordering) {
        ranked.clear();
        const size_t g = static_cast<size_t>(group[static_cast<size_t>(tile)]);
        for (int i = groupStart[g]; i < groupStart[g + 1]; ++i) {
            const int p = groupTiles[static_cast<size_t>(i)];
            if (p != tile && !Gone(p) && Partner(p) < 0 && CanPair(tile, p) && Viable(tile, p)) ranked.emplace_back(0, p);
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [key, p] : ranked) partners.push_back(p);
    return true;
}

// The run lengths of Luby, Sinclair and Zuckerman (1, 1, 2, 1, 1, 2, 4, 1, ...): within a constant
// factor of the best fixed restart length, whatever the spread of lengths a deal needs.
uint64_t Luby(uint64_t i) {
    for (;;) {
        uint64_t k = 1;
        while ((uint64_t{1} << k) - 1 < i) ++k;
        if ((uint64_t{1} << k) - 1 == i) return uint64_t{1} << (k - 1);
        i -= (uint64_t{1} << (k - 1)) - 1;
    }
}

bool Solver::Impl::OutOfBudget() {
    if (aborted || cutOff) return true;
    if (runLimit != 0 && nodes >= runLimit) {
        cutOff = true;
        return true;
    }
    if (opt.nodeLimit != 0 && nodes >= opt.nodeLimit) aborted = true;
    if ((nodes & 255) == 0 && Clock::now() >= deadline) aborted = true;
    return aborted;
}

// Whether the tiles left could all go under a looser rule: an open tile may go whenever it is free and
// another open tile of its group is free at the same time or has gone before it (partners are not used
// up; in a pairing group, only a tile a remaining pairing pairs it with), a committed pair when both
// its tiles are free. Every real line is a line of the looser game, and
// there taking a tile never stops another from going, so taking whatever may go until nothing can is
// the most that could ever go: a tile left over proves the position lost. It catches boards where the
// tiles of some group are never free two at a time, whatever is played elsewhere.
bool Solver::Impl::LooseClears() {
    loose.assign(cells.begin(), cells.end());
    looseFree.assign(groupStart.size() - 1, 0);
    looseUnlocked.assign(groupStart.size() - 1, 0);
    looseQueue.clear();
    for (size_t k = 0; k < freeBits.size(); ++k) {
        for (uint64_t bits = freeBits[k]; bits != 0; bits &= bits - 1) {  // a removed tile is never marked free
            const size_t t = k * 64 + static_cast<size_t>(std::countr_zero(bits));
            loose[t].gone = 2;
            looseQueue.push_back(static_cast<int>(t));
            if (looseTimes) looseTimes[removed.size() + t] = 0;
        }
    }
    const int rest = LoosePlay(remaining);
    return rest == 0 || looseWatched == 0;
}

// The looser game from `loose` and `looseQueue` on, with `rest` tiles still to take: answers how many
// are left when nothing more can go (or the held group's tiles are gone).
int Solver::Impl::LoosePlay(int rest) {
    while (!looseQueue.empty() && rest > 0 && looseWatched != 0) {
        const int t = looseQueue.back();
        looseQueue.pop_back();
        if (loose[static_cast<size_t>(t)].gone == 1) continue;
        if (looseHeld >= 0 && pairingSlot[static_cast<size_t>(t)] == looseHeld) continue;
        const int p = Partner(t);
        if (p >= 0) {
            if (LooseFree(p)) {
                LooseTake(t, rest);
                LooseTake(p, rest);
            }
            continue;
        }
        const int slot = pairingsOn ? pairingSlot[static_cast<size_t>(t)] : -1;
        if (slot >= 0) {
            LooseTakeWithMate(t, slot, rest);
            continue;
        }
        const size_t g = static_cast<size_t>(group[static_cast<size_t>(t)]);
        if (looseUnlocked[g]) {
            LooseTake(t, rest);
            continue;
        }
        if (++looseFree[g] < 2) continue;
        looseUnlocked[g] = 1;
        for (int i = groupStart[g]; i < groupStart[g + 1]; ++i) {
            const int u = groupTiles[static_cast<size_t>(i)];
            if (loose[static_cast<size_t>(u)].gone == 2 && Partner(u) < 0) LooseTake(u, rest);
        }
    }
    return rest;
}

// A free open tile of a pairing group goes in the looser game only with a tile that one of the
// pairings left to its group pairs it with, free or gone before it; its going lets such tiles waiting
// for it go in turn.
void Solver::Impl::LooseTakeWithMate(int t, int slot, int& rest) {
    const uint8_t ways = domain[static_cast<size_t>(slot)];
    const int* mates = &mateOf[static_cast<size_t>(t) * 3];
    bool mateReady = false;
    for (int i = 0; i < 3; ++i) {
        const int u = mates[i];
        mateReady = mateReady || (((ways >> i) & 1) && static_cast<uint8_t>(loose[static_cast<size_t>(u)].gone - 1) < 2);
    }
    if (!mateReady) return;
    LooseTake(t, rest);
    // A partner gone for real is never queued: it is not free.
    for (int i = 0; i < 3; ++i) {
        const int u = mates[i];
        if (((ways >> i) & 1) && loose[static_cast<size_t>(u)].gone == 2) looseQueue.push_back(u);
    }
}

// Takes t in the looser game and queues the tiles its going sets free.
void Solver::Impl::LooseTake(int t, int& rest) {
    const size_t s = static_cast<size_t>(t);
    loose[s].gone = 1;
    --rest;
    if (looseTimes) looseTimes[s] = ++looseClock;
    if (looseWatch >= 0 && pairingSlot[s] == looseWatch) --looseWatched;
    const Geometry& geo = geometry;
    for (int i = geo.holdsStart[s]; i < geo.holdsStart[s + 1]; ++i) {
        const int e = geo.holds[static_cast<size_t>(i)];
        Cell& c = loose[static_cast<size_t>(e >> 2)];
        if (c.gone & 1) continue;
        --c.by[static_cast<size_t>(e & 3)];
        if (c.gone == 0 && CellFree(c)) {
            c.gone = 2;
            looseQueue.push_back(e >> 2);
            if (looseTimes) looseTimes[removed.size() + static_cast<size_t>(e >> 2)] = looseClock;
        }
    }
}

// Whether the position holds a commitment made since its parent (the branch's, at trail step mark - 1,
// and those Propagate forced), or made one in a pairing group, whose pairings that narrows. The looser
// game is played only then: where the branch took its pair at once and nothing was forced, it seldom
// finds a loss the parent's did not, and it is half the cost of a position (on the garden 10 % more
// positions in a third less time; on the turtle, whose groups are all pairing groups, it is always
// played).
bool Solver::Impl::HoldsNewCommitment(size_t mark) const {
    for (size_t k = mark == 0 ? 0 : mark - 1; k < trail.size(); ++k) {
        const Step& step = trail[k];
        if (step.kind != StepKind::Commitment) continue;
        if (!Gone(step.a) || (pairingsOn && pairingSlot[static_cast<size_t>(step.a)] >= 0)) return true;
    }
    return false;
}

bool Solver::Impl::Search() {
    ++nodes;
    if (OutOfBudget()) return false;
    const size_t mark = trail.size();
    // The commitment that led here is the step before the mark (none at the start).
    if (!Propagate(mark == 0 ? 0 : mark - 1)) {
        UndoTo(mark);
        return false;
    }
    if (remaining == 0) return true;
    if (opt.transpositions && table.Contains(h1, h2)) {
        UndoTo(mark);
        return false;
    }
    // Looking ahead plays the looser game first itself.
    if (opt.looseRule && !lookingAhead && HoldsNewCommitment(mark) && !LooseClears()) {
        if (opt.transpositions) table.Insert(h1, h2);
        UndoTo(mark);
        return false;
    }
    while (lookingAhead) {
        const size_t before = trail.size();
        const int ahead = LookAhead();
        if (ahead == 0) break;
        if (ahead < 0 || !Propagate(before) || (opt.transpositions && table.Contains(h1, h2))) {
            if (ahead < 0 && opt.transpositions) table.Insert(h1, h2);
            UndoTo(mark);
            return false;
        }
        if (remaining == 0) return true;
    }
    const size_t frame = branchStack.size();
    int tile = -1;
    bool won = false;
    // Whether this position's own tree left a partner out; what the run left out elsewhere does not
    // touch a loss proven here.
    const bool narrowedBefore = narrowed;
    narrowed = false;
    if (ChooseBranch(tile, branchStack)) {
        const size_t frameEnd = branchStack.size();
        for (size_t k = frame; k < frameEnd && !won && !aborted && !cutOff; ++k) {
            const size_t before = trail.size();
            Commit(tile, branchStack[k]);
            won = Search();
            if (!won) UndoTo(before);
        }
    }
    branchStack.resize(frame);
    if (won) return true;
    if (!aborted && !cutOff && !narrowed && opt.transpositions) table.Insert(h1, h2);
    narrowed = narrowed || narrowedBefore;
    UndoTo(mark);
    return false;
}

// Plays the looser game with each pairing left to each pairing group of four (the group held to it) and
// strikes, for the positions below, the pairings under which it leaves tiles over: no winning line from
// here uses them. Answers -1 when a group has no pairing left (the position is lost), 1 when some
// pairing was struck, else 0.
int Solver::Impl::LookAhead() {
    // The games with one group held end early on knowing that the game without clears the board, as
    // does each game with the groups narrowed so far.
    if (!LooseClears()) return -1;
    int result = 0;
    // The group that last had no pairing left first: positions near each other often fail alike.
    const size_t slots = pairingGroups.size();
    for (size_t k = 0; k < slots; ++k) {
        const size_t slot = (k + lastEmptied) % slots;
        const PairingGroup& pg = pairingGroups[slot];
        const uint8_t d = domain[slot];
        if (pg.count != 4 || (d & (d - 1)) == 0) continue;
        int present = 0;
        for (int t : pg.tiles) present += !Gone(t);
        uint8_t keep = 0;
        for (int i = 0; i < 3; ++i) {
            if (!((d >> i) & 1)) continue;
            domain[slot] = static_cast<uint8_t>(1u << i);
            keep |= static_cast<uint8_t>(WitnessHolds(slot, i) ? 1u << i : 0);
        }
        const uint8_t open = static_cast<uint8_t>(d & ~keep);
        if (open != 0) {
            // The game with the group's tiles held; each pairing's game goes on from where it stops.
            const size_t n = removed.size();
            heldTimes.assign(n, 0);
            heldTimes.resize(2 * n, kNever);
            looseTimes = heldTimes.data();
            looseClock = 0;
            looseHeld = static_cast<int>(slot);
            LooseClears();
            looseHeld = -1;
            const uint16_t heldClock = looseClock;
            const int heldRest = remaining - heldClock;
            heldCells.assign(loose.begin(), loose.end());
            looseWatch = static_cast<int>(slot);
            for (int i = 0; i < 3; ++i) {
                if (!((open >> i) & 1)) continue;
                domain[slot] = static_cast<uint8_t>(1u << i);
                const size_t w = witnesses.size();
                if (witnessTimes.size() < (w + 1) * 2 * n) witnessTimes.resize((w + 1) * 2 * n);
                if (witnessDomains.size() < (w + 1) * pairingGroups.size()) witnessDomains.resize((w + 1) * pairingGroups.size());
                looseTimes = &witnessTimes[w * 2 * n];
                std::copy(heldTimes.begin(), heldTimes.end(), looseTimes);
                looseClock = heldClock;
                loose.assign(heldCells.begin(), heldCells.end());
                looseQueue.clear();
                for (int t : pg.tiles) {
                    if (loose[static_cast<size_t>(t)].gone == 2) looseQueue.push_back(t);
                }
                looseWatched = present;
                const bool clears = LoosePlay(heldRest) == 0 || looseWatched == 0;
                looseTimes = nullptr;
                if (!clears) continue;
                keep |= static_cast<uint8_t>(1u << i);
                KeepWitness(slot, i);
            }
        }
        looseWatch = looseWatched = -1;
        domain[slot] = keep;
        if (keep == 0) {
            lastEmptied = slot;
            return -1;
        }
        if (keep == d) continue;
        trail.push_back({static_cast<int16_t>(slot), static_cast<int16_t>(struck[slot]), StepKind::Strike});
        struck[slot] = static_cast<uint8_t>(struck[slot] | (d & ~keep));
        result = 1;
    }
    return result;
}

// Whether the witness in force for the pairing (its group held to it in `domain`) still takes that
// group's tiles: every tile it took of a group whose pairings changed since went after a partner the
// pairings now allow (and still on the board) was set free.
bool Solver::Impl::WitnessHolds(size_t slot, int pairing) const {
    const int w = currentWitness[slot * 3 + static_cast<size_t>(pairing)];
    if (w < 0) return false;
    const size_t n = removed.size(), slots = pairingGroups.size();
    const uint16_t* wentAt = &witnessTimes[static_cast<size_t>(w) * 2 * n];
    const uint16_t* freeAt = wentAt + n;
    const uint8_t* then = &witnessDomains[static_cast<size_t>(w) * slots];
    for (size_t x = 0; x < slots; ++x) {
        const uint8_t now = domain[x];
        if (now == then[x]) continue;
        const PairingGroup& pg = pairingGroups[x];
        for (int k = 0; k < pg.count; ++k) {
            const int t = pg.tiles[static_cast<size_t>(k)];
            if (Gone(t) || wentAt[t] == 0) continue;
            bool partnered = false;
            for (int j = 0; j < 3 && !partnered; ++j) {
                if (!((now >> j) & 1)) continue;
                const int u = pg.count == 4 ? pg.tiles[static_cast<size_t>(kMateOf[k][j])] : pg.tiles[static_cast<size_t>(1 - k)];
                partnered = !Gone(u) && freeAt[u] < wentAt[t];
            }
            if (!partnered) return false;
        }
    }
    return true;
}

// Makes the order the looser game just recorded (the last witness slot) the pairing's witness.
void Solver::Impl::KeepWitness(size_t slot, int pairing) {
    const size_t w = witnesses.size(), slots = pairingGroups.size();
    std::copy(domain.begin(), domain.end(), witnessDomains.begin() + static_cast<std::ptrdiff_t>(w * slots));
    const size_t key = slot * 3 + static_cast<size_t>(pairing);
    witnesses.push_back({trail.size(), static_cast<int>(key), currentWitness[key]});
    currentWitness[key] = static_cast<int>(w);
}

// Searches the position given with each group's pairing as listed (group slot, pairing) committed,
// for as long as the shortest run: 1 when that search cleared the board (the winning line is then in
// place), -1 when it ran out of choices first (no winning line holds those pairings together), else 0.
int Solver::Impl::Probe(std::initializer_list<std::pair<int, int>> pairings) {
    const size_t mark = trail.size();
    for (size_t g = 0; g + 1 < groupStart.size(); ++g) MarkDirty(static_cast<int>(g));
    for (const auto& [slot, i] : pairings) {
        const PairingGroup& pg = pairingGroups[static_cast<size_t>(slot)];
        for (int j = 0; j < pg.count / 2; ++j) {
            Commit(pg.tiles[static_cast<size_t>(kPairingOf[i][j][0])], pg.tiles[static_cast<size_t>(kPairingOf[i][j][1])]);
        }
    }
    runLimit = nodes + firstRun;
    cutOff = false;
    narrowed = false;
    if (Search()) return 1;
    const bool lost = !cutOff && !aborted;
    UndoTo(mark);
    return lost ? -1 : 0;
}

// Tries every pairing of every group of four on the position given with a short search (Probe): a
// pairing proven lost is one no winning line uses, and is struck from the group's pairings for the
// rest of the search (which narrows the others' in turn, so the rounds go on until none is struck).
// Once none is struck, every two pairings of two groups one of which has tiles waiting for the
// other's are tried together as well, and two that are lost together are struck from what each
// allows of the other. Answers true when one of these searches cleared the board (the winning line
// is then in place).
bool Solver::Impl::ProbePairings() {
    if (!pairingsOn) return false;
    const uint64_t savedLimit = runLimit;
    const bool savedNarrow = narrow;
    // Probes search in full: a narrowed probe would prove nothing.
    narrow = false;
    for (bool struck = true; struck && !aborted;) {
        struck = false;
        for (size_t slot = 0; slot < pairingGroups.size(); ++slot) {
            PairingGroup& pg = pairingGroups[slot];
            if (pg.count != 4) continue;
            for (int i = 0; i < 3 && !aborted; ++i) {
                if (!((pg.valid >> i) & 1)) continue;
                const int r = Probe({{static_cast<int>(slot), i}});
                if (r > 0) return true;
                if (r < 0) {
                    pg.valid = static_cast<uint8_t>(pg.valid & ~(1u << i));
                    struck = true;
                }
            }
        }
        if (struck) continue;
        for (size_t k = 0; k < pairingEdges.size(); ++k) {
            PairingEdge& e = pairingEdges[k];
            bool newlyStruck = false;
            const uint8_t va = pairingGroups[static_cast<size_t>(e.a)].valid, vb = pairingGroups[static_cast<size_t>(e.b)].valid;
            for (int i = 0; i < 3 && !aborted; ++i) {
                if (!((va >> i) & 1)) continue;
                for (int j = 0; j < 3 && !aborted; ++j) {
                    if (!((vb >> j) & 1) || !((e.forA[static_cast<size_t>(i)] >> j) & 1)) continue;
                    const int r = Probe({{e.a, i}, {e.b, j}});
                    if (r > 0) return true;
                    if (r < 0) {
                        e.Allow(i, j, false);
                        struck = newlyStruck = true;
                    }
                }
            }
            // Two groups that now exclude pairings of each other join the edges the pairings weigh.
            if (newlyStruck && k >= activeEdges) std::swap(pairingEdges[k], pairingEdges[activeEdges++]);
        }
    }
    runLimit = savedLimit;
    narrow = savedNarrow;
    cutOff = false;
    narrowed = false;
    return false;
}

SolverAnswer Solver::Impl::Solve(const Position& position, const SolverOptions& options) {
    opt = options;
    nodes = 0;
    aborted = false;
    deadline = Clock::now() + options.budget;
    table.Reset(options.tableBytesLimit);
    SolverAnswer answer;
    if (position.tiles.size() > static_cast<size_t>(BOARD::kMaxTiles)) return answer;
    bool won = false;
    if (Setup(position)) {
        BuildPairings();
        const uint64_t tiles = static_cast<uint64_t>(remaining);
        firstRun = opt.shortestRun != 0 ? opt.shortestRun : std::max<uint64_t>(kFirstRun, kFirstRun * tiles * tiles / (144 * 144));
        for (restart = 0;; ++restart) {
            cutOff = false;
            for (size_t g = 0; g + 1 < groupStart.size(); ++g) MarkDirty(static_cast<int>(g));
            noise = 0x2545F4914F6CDD1Dull * static_cast<uint64_t>(restart + 1);
            runLimit = opt.restarts ? nodes + firstRun * Luby(static_cast<uint64_t>(restart) + 1) : 0;
            steady = !largeGroups && restart >= opt.steadyRun && restart % 2 == 0;
            narrow = !steady && opt.restarts && opt.narrowing && restart % kFullRunEvery != 0;
            narrowed = false;
            lookingAhead = opt.lookahead && allPaired && restart >= opt.lookaheadRun;
            // Every third of those runs does without, for as long as it takes to look ahead over the
            // same run: a deal whose line a plain run finds soon is not held up by the looking ahead.
            if (lookingAhead && restart % kPlainEvery == 0) {
                lookingAhead = false;
                if (runLimit != 0) runLimit = nodes + (runLimit - nodes) * kAheadCost;
            }
            // Probing again each time the runs double: the table has grown, and the short searches
            // strike more.
            const bool probe = restart == opt.probeRun || (restart > opt.probeRun && std::has_single_bit(static_cast<unsigned>(restart) + 1));
            won = (opt.probing && probe && ProbePairings()) || Search();
            // A narrowed run that ran out of choices has only shown that its own tree holds no win.
            if (won || aborted || (!cutOff && !narrowed)) break;
        }
    }
    answer.nodes = nodes;
    NoteMemory();
    if (won) {
        answer.verdict = Verdict::Winnable;
        answer.line = line;
    } else {
        answer.verdict = aborted ? Verdict::Undecided : Verdict::NotWinnable;
    }
    return answer;
}

Solver::Solver() : impl_(std::make_unique<Impl>()) {}
Solver::~Solver() = default;

SolverAnswer Solver::Solve(const Position& position, const SolverOptions& options) {
    return impl_->Solve(position, options);
}

size_t Solver::PeakBytes() const { return impl_->peakBytes; }

}  // namespace SOLVER
