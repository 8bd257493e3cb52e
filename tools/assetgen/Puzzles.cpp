// Winnable deals for the puzzle series, and how hard random play finds them.
#include "Puzzles.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "Rng.h"
#include "board/Tile.h"

namespace puzzles {
namespace {

// Who can block whom, worked out once per layout, both ways round.
struct Neighbours {
    std::vector<std::vector<int>> above;  // tiles one layer up that overlap it
    std::vector<std::vector<int>> left;   // same layer, touching its left side
    std::vector<std::vector<int>> right;  // same layer, touching its right side
    // The other way: the tiles that t lies on, and those whose left (right) side it touches.
    std::vector<std::vector<int>> onTopOf, leftOf, rightOf;

    explicit Neighbours(const layoutmap::Layout& layout) {
        const size_t n = layout.tiles.size();
        for (auto* list : {&above, &left, &right, &onTopOf, &leftOf, &rightOf}) list->resize(n);
        for (size_t i = 0; i < n; ++i) {
            const layoutmap::Tile& a = layout.tiles[i];
            for (size_t j = 0; j < n; ++j) {
                const layoutmap::Tile& b = layout.tiles[j];
                const int dx = b.col - a.col, dy = b.row - a.row, dz = b.layer - a.layer;
                const int ii = static_cast<int>(i), jj = static_cast<int>(j);
                if (dz == 1 && std::abs(dx) <= 1 && std::abs(dy) <= 1) {
                    above[i].push_back(jj);
                    onTopOf[j].push_back(ii);
                }
                if (dz == 0 && dx == -2 && std::abs(dy) <= 1) {
                    left[i].push_back(jj);
                    leftOf[j].push_back(ii);
                }
                if (dz == 0 && dx == 2 && std::abs(dy) <= 1) {
                    right[i].push_back(jj);
                    rightOf[j].push_back(ii);
                }
            }
        }
    }

    bool Free(const std::vector<bool>& present, int i) const {
        const auto any = [&](const std::vector<int>& list) {
            return std::any_of(list.begin(), list.end(), [&](int j) { return present[static_cast<size_t>(j)]; });
        };
        const size_t s = static_cast<size_t>(i);
        return present[s] && !any(above[s]) && !(any(left[s]) && any(right[s]));
    }

    std::vector<int> FreeTiles(const std::vector<bool>& present) const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(present.size()); ++i) {
            if (Free(present, i)) out.push_back(i);
        }
        return out;
    }
};

// Faces that match each other share a class: identical faces, and the flowers and the seasons.
int MatchClass(int face) {
    if (BOARD::IsBonusA(face)) return 27;
    if (BOARD::IsBonusB(face)) return 35;
    return face;
}
constexpr int kClasses = 64;

// One game of a player who takes a matching pair of free tiles at random, each pair on the board as
// likely as any other, until none is left. Keeps the free tiles of each class up to date as tiles go.
class Playout {
public:
    Playout(const Neighbours& nb, const std::vector<uint8_t>& faces) : nb_(nb), faces_(faces) {}

    // The number of tiles left when no pair could be taken (0: the board was cleared).
    int Play(Rng& rng) {
        const size_t n = faces_.size();
        present_.assign(n, 1);
        cover_.resize(n);
        leftCount_.resize(n);
        rightCount_.resize(n);
        where_.assign(n, -1);
        for (auto& b : free_) b.clear();
        for (size_t t = 0; t < n; ++t) {
            cover_[t] = static_cast<int>(nb_.above[t].size());
            leftCount_[t] = static_cast<int>(nb_.left[t].size());
            rightCount_[t] = static_cast<int>(nb_.right[t].size());
            Update(static_cast<int>(t));
        }
        int left = static_cast<int>(n);
        while (left > 0) {
            int64_t pairs = 0;
            for (const auto& b : free_) pairs += PairsOf(b);
            if (pairs == 0) break;
            int64_t r = static_cast<int64_t>(rng.Next() % static_cast<uint64_t>(pairs));
            for (const auto& b : free_) {
                const int64_t k = static_cast<int64_t>(b.size());
                const int64_t here = PairsOf(b);
                if (r >= here) {
                    r -= here;
                    continue;
                }
                // Pair number r of this class: (i, j) with i < j, counted row by row.
                int64_t i = 0;
                while (r >= k - 1 - i) r -= k - 1 - i++;
                const int a = b[static_cast<size_t>(i)], c = b[static_cast<size_t>(i + 1 + r)];
                Take(a, c);
                break;
            }
            left -= 2;
        }
        return left;
    }

private:
    static int64_t PairsOf(const std::vector<int>& bucket) {
        const int64_t k = static_cast<int64_t>(bucket.size());
        return k * (k - 1) / 2;
    }
    bool FreeNow(int t) const {
        const size_t s = static_cast<size_t>(t);
        return present_[s] && cover_[s] == 0 && (leftCount_[s] == 0 || rightCount_[s] == 0);
    }
    // Puts t into or out of its class's free tiles as its freedom now says.
    void Update(int t) {
        const size_t s = static_cast<size_t>(t);
        const bool isFree = FreeNow(t);
        std::vector<int>& bucket = free_[static_cast<size_t>(MatchClass(faces_[s]))];
        if (isFree && where_[s] < 0) {
            where_[s] = static_cast<int>(bucket.size());
            bucket.push_back(t);
        } else if (!isFree && where_[s] >= 0) {
            const int last = bucket.back();
            bucket[static_cast<size_t>(where_[s])] = last;
            where_[static_cast<size_t>(last)] = where_[s];
            bucket.pop_back();
            where_[s] = -1;
        }
    }
    void Take(int a, int b) {
        for (int t : {a, b}) {
            present_[static_cast<size_t>(t)] = 0;
            Update(t);
        }
        for (int t : {a, b}) {
            const size_t s = static_cast<size_t>(t);
            for (int d : nb_.onTopOf[s]) --cover_[static_cast<size_t>(d)], Update(d);
            for (int d : nb_.leftOf[s]) --leftCount_[static_cast<size_t>(d)], Update(d);
            for (int d : nb_.rightOf[s]) --rightCount_[static_cast<size_t>(d)], Update(d);
        }
    }

    const Neighbours& nb_;
    const std::vector<uint8_t>& faces_;
    std::vector<uint8_t> present_;
    std::vector<int> cover_, leftCount_, rightCount_, where_;
    std::vector<int> free_[kClasses];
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
                const size_t fa = static_cast<size_t>(free[a]), fb = static_cast<size_t>(free[b]);
                present[fa] = present[fb] = false;
                if (left == 2 || nb.FreeTiles(present).size() >= 2) {
                    order.emplace_back(free[a], free[b]);
                    found = true;
                } else {
                    present[fa] = present[fb] = true;
                }
            }
        }
        if (!found) return {};
        left -= 2;
    }
    return order;
}

// A deal built backwards: the places taken apart in pairs of free places, each pair given two
// matching faces of the deck. Empty when the taking apart ran into a dead end.
std::vector<uint8_t> BuiltBackwards(const Neighbours& nb, size_t n, Rng& rng) {
    const std::vector<std::pair<int, int>> order = TakeApart(nb, n, rng);
    if (order.empty()) return {};
    std::vector<std::pair<uint8_t, uint8_t>> pairs = DeckPairs(static_cast<int>(n), rng.Next());
    Shuffle(pairs, rng);
    std::vector<uint8_t> faces(n, 0);
    for (size_t k = 0; k < order.size(); ++k) {
        faces[static_cast<size_t>(order[k].first)] = pairs[k].first;
        faces[static_cast<size_t>(order[k].second)] = pairs[k].second;
    }
    return faces;
}

// The solver's allowance per draw, counted in positions, not in time, so that every machine keeps the
// same draws. Most winnable draws are proven within a thousand positions; the draws not decided
// within the allowance are thrown away with the lost ones, which leans the series a little towards
// deals the solver sees through quickly. A larger allowance keeps more random draws on the hard
// layouts but costs the build far more time than it gains.
constexpr uint64_t kProofNodes = 3000;
// Random draws per layout: a layout whose draws are proven winnable one time in eight or more fills
// its series with them. Where random deals are seldom winnable (deep stacks such as the pyramid's
// bury some face's tiles under each other in nearly every deal: of the game's first 1,000 pyramid
// deals the solver proves 995 lost and none winnable) or seldom proven so within the allowance, the
// rest of the series is built backwards instead, and proven like the others.
constexpr int kRandomDraws = kPuzzlesPerLayout * 8;
constexpr int kBackwardDraws = kPuzzlesPerLayout * 4;

Difficulty Measure(const Neighbours& nb, const std::vector<uint8_t>& faces) {
    Playout playout(nb, faces);
    Rng rng(0x504C41594F555453ull);
    Difficulty d;
    for (int k = 0; k < kPlayouts; ++k) {
        const int left = playout.Play(rng);
        d.wins += left == 0;
        d.tilesLeft += left;
    }
    return d;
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

SOLVER::Position PositionOf(const layoutmap::Layout& layout, const std::vector<uint8_t>& faces) {
    SOLVER::Position position;
    position.rule = SOLVER::Rule::Classic;
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
        const layoutmap::Tile& t = layout.tiles[i];
        position.tiles.push_back({t.col, t.row, t.layer, faces.at(i), false});
    }
    return position;
}

Difficulty MeasureDifficulty(const layoutmap::Layout& layout, const std::vector<uint8_t>& faces) {
    return Measure(Neighbours(layout), faces);
}

std::vector<Deal> MakeSeries(const layoutmap::Layout& layout, int level, SeriesCounts* counts) {
    const size_t n = layout.tiles.size();
    if (n < 144 || n % 2) throw std::runtime_error("layout \"" + layout.title + "\": a puzzle needs an even number of at least 144 tiles");
    const Neighbours nb(layout);
    SOLVER::Solver solver;
    SOLVER::SolverOptions options;
    options.nodeLimit = kProofNodes;
    // Far beyond what the allowance takes, so that the clock never decides.
    options.budget = std::chrono::hours(1);
    Rng rng(0x50555A5A4C450000ull + static_cast<uint64_t>(level) * 1000);
    std::vector<Deal> series;
    SeriesCounts tally;
    const auto Keep = [&](std::vector<uint8_t> faces) {
        const SOLVER::SolverAnswer answer = solver.Solve(PositionOf(layout, faces), options);
        if (answer.verdict != SOLVER::Verdict::Winnable) return false;
        Deal deal;
        deal.faces = std::move(faces);
        for (const SOLVER::SolverMove& m : answer.line) deal.solution.emplace_back(m.a, m.b);
        deal.difficulty = Measure(nb, deal.faces);
        series.push_back(std::move(deal));
        return true;
    };
    const auto Short = [&] { return series.size() < static_cast<size_t>(kPuzzlesPerLayout); };
    for (int draw = 0; draw < kRandomDraws && Short(); ++draw) {
        std::vector<uint8_t> faces;
        for (const auto& [a, b] : DeckPairs(static_cast<int>(n), rng.Next())) faces.insert(faces.end(), {a, b});
        Shuffle(faces, rng);
        ++tally.drawn;
        tally.drawnKept += Keep(std::move(faces));
    }
    for (int draw = 0; draw < kBackwardDraws && Short(); ++draw) {
        std::vector<uint8_t> faces = BuiltBackwards(nb, n, rng);
        if (faces.empty()) continue;
        ++tally.built;
        tally.builtKept += Keep(std::move(faces));
    }
    if (counts) *counts = tally;
    if (Short()) {
        throw std::runtime_error("layout \"" + layout.title + "\": only " + std::to_string(series.size()) +
                                 " deals could be proven winnable");
    }
    // Ties keep the order of drawing, so the order is the same on every run.
    std::stable_sort(series.begin(), series.end(), [](const Deal& a, const Deal& b) { return a.difficulty.EasierThan(b.difficulty); });
    return series;
}

std::vector<uint8_t> SeriesFile(const layoutmap::Layout& layout, int level, SeriesCounts* counts) {
    std::vector<uint8_t> file;
    for (const Deal& d : MakeSeries(layout, level, counts)) file.insert(file.end(), d.faces.begin(), d.faces.end());
    return file;
}

}  // namespace puzzles
