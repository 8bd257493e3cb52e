// Solvable deals for the puzzle series.
#include "Puzzles.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "Rng.h"

namespace puzzles {
namespace {

// Who can block whom, worked out once per layout.
struct Neighbours {
    std::vector<std::vector<int>> above;  // tiles one layer up that overlap it
    std::vector<std::vector<int>> left;   // same layer, touching its left side
    std::vector<std::vector<int>> right;  // same layer, touching its right side

    explicit Neighbours(const layoutmap::Layout& layout) {
        const size_t n = layout.tiles.size();
        above.resize(n);
        left.resize(n);
        right.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const layoutmap::Tile& a = layout.tiles[i];
            for (size_t j = 0; j < n; ++j) {
                const layoutmap::Tile& b = layout.tiles[j];
                const int dx = b.col - a.col, dy = b.row - a.row, dz = b.layer - a.layer;
                if (dz == 1 && std::abs(dx) <= 1 && std::abs(dy) <= 1) above[i].push_back(static_cast<int>(j));
                if (dz == 0 && dx == -2 && std::abs(dy) <= 1) left[i].push_back(static_cast<int>(j));
                if (dz == 0 && dx == 2 && std::abs(dy) <= 1) right[i].push_back(static_cast<int>(j));
            }
        }
    }

    bool Free(const std::vector<bool>& present, int i) const {
        auto any = [&](const std::vector<int>& list) {
            return std::any_of(list.begin(), list.end(), [&](int j) { return present[j]; });
        };
        return present[i] && !any(above[i]) && !(any(left[i]) && any(right[i]));
    }

    std::vector<int> FreeTiles(const std::vector<bool>& present) const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(present.size()); ++i) {
            if (Free(present, i)) out.push_back(i);
        }
        return out;
    }
};

template <typename T>
void Shuffle(std::vector<T>& v, Rng& rng) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[rng.Int(0, i)]);
}

// Takes the layout apart in pairs of free places; empty when it ran into a dead end.
std::vector<std::pair<int, int>> TakeApart(const Neighbours& nb, size_t n, Rng& rng) {
    std::vector<bool> present(n, true);
    std::vector<std::pair<int, int>> order;
    size_t left = n;
    while (left > 0) {
        std::vector<int> free = nb.FreeTiles(present);
        if (free.size() < 2) return {};
        Shuffle(free, rng);
        // The first pair (in random order) after which the rest can still go on: at least two free
        // places remain, unless nothing remains.
        bool found = false;
        for (size_t a = 0; a < free.size() && !found; ++a) {
            for (size_t b = a + 1; b < free.size() && !found; ++b) {
                present[free[a]] = present[free[b]] = false;
                if (left == 2 || nb.FreeTiles(present).size() >= 2) {
                    order.emplace_back(free[a], free[b]);
                    found = true;
                } else {
                    present[free[a]] = present[free[b]] = true;
                }
            }
        }
        if (!found) return {};
        left -= 2;
    }
    return order;
}

}  // namespace

std::vector<std::pair<uint8_t, uint8_t>> DeckPairs(int tiles, uint64_t seed) {
    Rng rng(seed);
    std::vector<std::pair<uint8_t, uint8_t>> pairs;
    for (int f = 0; f < 42; ++f) {
        const bool bonus = (f >= 27 && f <= 30) || (f >= 35 && f <= 38);
        if (!bonus) {
            pairs.emplace_back(f, f);
            pairs.emplace_back(f, f);
        }
    }
    for (int first : {27, 35}) {
        std::vector<uint8_t> group = {uint8_t(first), uint8_t(first + 1), uint8_t(first + 2), uint8_t(first + 3)};
        Shuffle(group, rng);
        pairs.emplace_back(group[0], group[1]);
        pairs.emplace_back(group[2], group[3]);
    }
    for (int extra = 0; extra < (tiles - 144) / 2; ++extra) {
        const uint8_t f = static_cast<uint8_t>(rng.Int(0, 26));
        pairs.emplace_back(f, f);
    }
    return pairs;
}

Deal MakeDeal(const layoutmap::Layout& layout, uint64_t seed) {
    const size_t n = layout.tiles.size();
    if (n < 144 || n % 2) throw std::runtime_error("layout \"" + layout.title + "\": a puzzle needs an even number of at least 144 tiles");
    const Neighbours nb(layout);
    Rng rng(seed);
    // Most attempts succeed; a dead end (two places left on top of each other, say) starts over with
    // the next random numbers.
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::vector<std::pair<int, int>> order = TakeApart(nb, n, rng);
        if (order.empty()) continue;
        std::vector<std::pair<uint8_t, uint8_t>> pairs = DeckPairs(static_cast<int>(n), rng.Next());
        Shuffle(pairs, rng);
        Deal deal;
        deal.faces.assign(n, 0);
        for (size_t k = 0; k < order.size(); ++k) {
            deal.faces[order[k].first] = pairs[k].first;
            deal.faces[order[k].second] = pairs[k].second;
        }
        deal.solution = std::move(order);
        return deal;
    }
    throw std::runtime_error("layout \"" + layout.title + "\" cannot be taken apart in pairs of free tiles");
}

uint64_t PuzzleSeed(int level, int puzzle) { return 0x50555A5A4C450000ull + static_cast<uint64_t>(level) * 1000 + puzzle; }

std::vector<uint8_t> SeriesFile(const layoutmap::Layout& layout, int level) {
    std::vector<uint8_t> file;
    for (int p = 0; p < kPuzzlesPerLayout; ++p) {
        const Deal d = MakeDeal(layout, PuzzleSeed(level, p));
        file.insert(file.end(), d.faces.begin(), d.faces.end());
    }
    return file;
}

}  // namespace puzzles
