// What the solver works out once per layout (who lies on whom, who touches whom), and its table of
// positions proven lost. Private to the solver.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "solver/Solver.h"

namespace SOLVER::detail {

// The places of a layout and what follows from them alone; kept while positions of one layout follow.
struct Geometry {
    std::vector<int32_t> places;  // x, y, z of every tile, to recognise the layout again
    int n = 0;
    int words = 0;  // 64-bit words of one tile set
    // For tile t, the tiles it lies on, and the tiles whose left (right) side it blocks.
    std::vector<int> coversStart, covers, leftStart, leftOf, rightStart, rightOf;
    // The three lists above in one, for the walks that treat them alike: entry d * 4 + k says that t
    // holds d up in the way k (kCovers, kLeftOf, kRightOf).
    std::vector<int> holdsStart, holds;
    // For tile t, every tile that must go before it: the tiles on it, on those, and so on.
    std::vector<uint64_t> above;
    std::vector<int> weight;  // how many tiles t holds up, directly or not: the ordering's key

    bool Above(int t, int u) const { return (above[static_cast<size_t>(t * words + (u >> 6))] >> (u & 63)) & 1; }
    bool CanPair(int a, int b) const { return !Above(a, b) && !Above(b, a); }
    size_t Bytes() const {
        return (places.size() + coversStart.size() + covers.size() + leftStart.size() + leftOf.size() +
                rightStart.size() + rightOf.size() + holdsStart.size() + holds.size() + weight.size()) * 4 + above.size() * 8;
    }
};

// The ways one tile holds another up, as Geometry::holds numbers them.
inline constexpr int kCovers = 0, kLeftOf = 1, kRightOf = 2;

// A tile's place in the search: whether it is gone (kRemoved), and how many present tiles hold it up
// each way. Four bytes, so that the looser game copies a board in one go.
struct Cell {
    uint8_t gone = 0;
    std::array<uint8_t, 3> by{};  // indexed by kCovers, kLeftOf, kRightOf
};
inline constexpr uint8_t kRemoved = 3;

void BuildGeometry(const std::vector<SolverTile>& tiles, Geometry& g);
// Whether the tiles stand on the places the geometry was built from.
bool SameLayout(const Geometry& g, const std::vector<SolverTile>& tiles);
// Faces that match each other share a group: identical faces, and each bonus group as a whole.
int MatchClass(int face);

// Removed-tile sets proven lost. Open addressing with short probes; when full, an old entry is
// overwritten, which only costs time. Two independent 64-bit keys make a false hit practically
// impossible (about one in 2^64 per lookup even in a full table).
class LostTable {
public:
    static constexpr size_t kInitialSlots = size_t{1} << 12;

    void Reset(size_t byteLimit) {
        limitSlots_ = std::max(kInitialSlots, std::bit_floor(byteLimit / sizeof(Entry)));
        if (slots_.size() != kInitialSlots) {
            std::vector<Entry>(kInitialSlots).swap(slots_);
        } else {
            std::fill(slots_.begin(), slots_.end(), Entry{});
        }
        used_ = 0;
    }
    bool Contains(uint64_t k1, uint64_t k2) const {
        k1 |= 1;
        const size_t mask = slots_.size() - 1;
        for (size_t i = 0, at = (k1 >> 17) & mask; i < kProbes; ++i, at = (at + 1) & mask) {
            const Entry& e = slots_[at];
            if (e.k1 == 0) return false;
            if (e.k1 == k1 && e.k2 == k2) return true;
        }
        return false;
    }
    void Insert(uint64_t k1, uint64_t k2) {
        if ((used_ + 1) * 2 > slots_.size() && slots_.size() < limitSlots_) Grow();
        Place(k1 | 1, k2);
    }
    size_t Bytes() const { return slots_.size() * sizeof(Entry); }

private:
    struct Entry {
        uint64_t k1 = 0, k2 = 0;
    };
    static constexpr size_t kProbes = 8;

    void Place(uint64_t k1, uint64_t k2) {
        const size_t mask = slots_.size() - 1;
        const size_t home = (k1 >> 17) & mask;
        for (size_t i = 0, at = home; i < kProbes; ++i, at = (at + 1) & mask) {
            if (slots_[at].k1 == 0) {
                slots_[at] = {k1, k2};
                ++used_;
                return;
            }
        }
        slots_[home] = {k1, k2};
    }
    void Grow() {
        std::vector<Entry> old(slots_.size() * 2);
        old.swap(slots_);
        used_ = 0;
        for (const Entry& e : old) {
            if (e.k1 != 0) Place(e.k1, e.k2);
        }
    }

    std::vector<Entry> slots_ = std::vector<Entry>(kInitialSlots);
    size_t used_ = 0;
    size_t limitSlots_ = kInitialSlots;
};

}  // namespace SOLVER::detail
