// What the solver works out once per layout (who lies on whom, who touches whom), and its table of
// positions proven lost. Private to the solver.
#pragma once

#include <algorithm>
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
    // For tile t, every tile that must go before it: the tiles on it, on those, and so on.
    std::vector<uint64_t> above;
    std::vector<int> weight;  // how many tiles t holds up, directly or not: the ordering's key

    bool Above(int t, int u) const { return (above[static_cast<size_t>(t * words + (u >> 6))] >> (u & 63)) & 1; }
    bool CanPair(int a, int b) const { return !Above(a, b) && !Above(b, a); }
    size_t Bytes() const {
        return (places.size() + coversStart.size() + covers.size() + leftStart.size() + leftOf.size() +
                rightStart.size() + rightOf.size() + weight.size()) * 4 + above.size() * 8;
    }
};

void BuildGeometry(const std::vector<SolverTile>& tiles, Geometry& g);
// Whether the tiles stand on the places the geometry was built from.
bool SameLayout(const Geometry& g, const std::vector<SolverTile>& tiles);
// Faces that match each other share a group: identical faces, and each bonus group as a whole.
int MatchClass(int face);

// Positions proven lost: a removed-tile set together with the commitments the proof rested on (a tile
// set closed under partners, and a hash of who is paired with whom among them). A later position with
// the same removed tiles is lost too when it holds every one of those commitments, whatever else it
// has committed. Open addressing with short probes; entries of one removed set share a probe window;
// when it is full an old entry is overwritten, which only costs time. Two independent 64-bit keys
// make a false hit practically impossible (about one in 2^64 per lookup even in a full table).
class LostTable {
public:
    static constexpr size_t kInitialSlots = size_t{1} << 12;

    // words: 64-bit words of one tile set.
    void Reset(size_t byteLimit, int words) {
        words_ = static_cast<size_t>(words);
        limitSlots_ = std::max(kInitialSlots, std::bit_floor(byteLimit / (sizeof(Entry) + words_ * 8)));
        slots_.assign(kInitialSlots, Entry{});
        bits_.assign(kInitialSlots * words_, 0);
        used_ = 0;
    }
    // The tile set of a stored entry for this removed set that `holds` accepts (called with the set and
    // its pairing hash), or nullptr.
    template <typename Holds>
    const uint64_t* Find(uint64_t k1, uint64_t k2, Holds&& holds) const {
        k1 |= 1;
        const size_t mask = slots_.size() - 1;
        for (size_t i = 0, at = (k1 >> 17) & mask; i < kProbes; ++i, at = (at + 1) & mask) {
            const Entry& e = slots_[at];
            if (e.k1 == 0) return nullptr;
            if (e.k1 == k1 && e.k2 == k2 && holds(&bits_[at * words_], e.pairs)) return &bits_[at * words_];
        }
        return nullptr;
    }
    void Insert(uint64_t k1, uint64_t k2, const uint64_t* tiles, uint64_t pairs) {
        if ((used_ + 1) * 2 > slots_.size() && slots_.size() < limitSlots_) Grow();
        Place(k1 | 1, k2, tiles, pairs);
    }
    size_t Bytes() const { return slots_.size() * sizeof(Entry) + bits_.size() * 8; }

private:
    struct Entry {
        uint64_t k1 = 0, k2 = 0, pairs = 0;
    };
    static constexpr size_t kProbes = 8;

    void Place(uint64_t k1, uint64_t k2, const uint64_t* tiles, uint64_t pairs) {
        const size_t mask = slots_.size() - 1;
        const size_t home = (k1 >> 17) & mask;
        size_t at = home;
        for (size_t i = 0, probe = home; i < kProbes; ++i, probe = (probe + 1) & mask) {
            if (slots_[probe].k1 == 0) {
                at = probe;
                ++used_;
                break;
            }
        }
        slots_[at] = {k1, k2, pairs};
        std::copy(tiles, tiles + words_, &bits_[at * words_]);
    }
    void Grow() {
        std::vector<Entry> old(slots_.size() * 2);
        std::vector<uint64_t> oldBits(old.size() * words_);
        old.swap(slots_);
        oldBits.swap(bits_);
        used_ = 0;
        for (size_t i = 0; i < old.size(); ++i) {
            if (old[i].k1 != 0) Place(old[i].k1, old[i].k2, &oldBits[i * words_], old[i].pairs);
        }
    }

    std::vector<Entry> slots_ = std::vector<Entry>(kInitialSlots);
    std::vector<uint64_t> bits_;
    size_t words_ = 0;
    size_t used_ = 0;
    size_t limitSlots_ = kInitialSlots;
};

}  // namespace SOLVER::detail
