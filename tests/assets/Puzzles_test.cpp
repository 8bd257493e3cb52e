// The puzzle series: every layout's level file names its file of fixed deals in the game's spelling,
// the file holds 50 deals of N faces, each deal is the game's deck, each can be cleared (the solver
// proves it on the game's own board, and its line is played there pair by pair under the puzzle game's
// free rule and match rule until the board is empty), and the deals come easiest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LayoutMap.h"
#include "Puzzles.h"
#include "board/Board.h"
#include "board/BoardHost.h"
#include "board/GameType.h"
#include "board/LayoutLoader.h"
#include "board/Tile.h"
#include "common/Files.h"
#include "common/Inifile.h"
#include "solver/Solver.h"

namespace fs = std::filesystem;

namespace {

std::string Data() { return std::getenv("SORVALY_DATA_DIR"); }

std::vector<uint8_t> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TopSection : public BOARD::ILAYOUTPARAMS {
public:
    TopSection(const LuInifile& ini, std::string path) : ini_(ini), path_(std::move(path)) {}
    LuString GetParameter(const LuString& name, const LuString& def) override { return ini_.GetSection("").GetString(name, def); }
    LuString LayoutFile() const override { return path_; }

private:
    const LuInifile& ini_;
    std::string path_;
};

// One layout: its level file loaded into the game's board, and the layer map it was made from.
struct Level {
    std::string path;
    std::string replayable;
    layoutmap::Layout layout;
};

Level Read(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "/Levels/SKILL1/Level_%03d.map", number);
    Level l;
    l.path = Data() + name;
    LuInifile ini(l.path);
    l.replayable = ini.GetSection("").Get("Replayable");
    // The layer maps are read in name order, as the generator numbers the levels.
    std::vector<fs::path> maps;
    for (const auto& e : fs::directory_iterator(std::string(std::getenv("SORVALY_SOURCE_DIR")) + "/data/layouts")) {
        if (e.path().extension() == ".txt") maps.push_back(e.path());
    }
    std::sort(maps.begin(), maps.end());
    std::ifstream in(maps.at(number - 1));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    EXPECT_TRUE(layoutmap::Parse(text, maps[number - 1].filename().string(), l.layout, error)) << error;
    return l;
}

// Loads the level into a board of the puzzle game, with the given faces.
void Load(BOARD::RovizBoard& board, const Level& level, const uint8_t* faces) {
    LuInifile ini(level.path);
    TopSection params(ini, level.path);
    BOARD::LayoutLoader loader(board, params);
    loader.BeginLayout();
    for (auto it = ini.GetFirstSection(); it != ini.End(); it = ini.GetNextSection(it)) {
        if (!it->Get("Piece").empty()) loader.AddLayoutTile(*it);
    }
    ASSERT_TRUE(loader.EndLayout()) << loader.Error();
    board.SetGameType(static_cast<int32_t>(BOARD::GameType::PuzzleGame));
    for (int i = 0; i < board.Count(); ++i) board.Tile(i).face = faces[i];
}

// The faces of the game's deck for n tiles, as counts; extra pairs are suit faces, so the count of
// each suit face is even and at least 4.
bool IsDeck(const uint8_t* faces, int n, std::string& why) {
    std::map<int, int> count;
    for (int i = 0; i < n; ++i) ++count[faces[i]];
    int extra = 0;
    for (int f = 0; f < 45; ++f) {
        const int c = count.count(f) ? count[f] : 0;
        const bool bonus = (f >= 27 && f <= 30) || (f >= 35 && f <= 38);
        const bool honour = (f >= 31 && f <= 34) || (f >= 39 && f <= 41);
        int expected = bonus ? 1 : honour ? 4 : f <= 26 ? 4 : 0;
        if (f <= 26 && c > 4 && c % 2 == 0) {
            extra += (c - 4) / 2;
            expected = c;
        }
        if (c != expected) {
            why = "face " + std::to_string(f) + " is dealt " + std::to_string(c) + " times";
            return false;
        }
    }
    if (extra != (n - 144) / 2) {
        why = std::to_string(extra) + " extra pairs for " + std::to_string(n) + " tiles";
        return false;
    }
    return true;
}

class Series : public ::testing::TestWithParam<int> {};

TEST_P(Series, NamesItsFileInTheGamesSpelling) {
    const Level level = Read(GetParam());
    char expected[64];
    std::snprintf(expected, sizeof expected, "Levels\\SKILL1\\Puzzles_%03d.dat", GetParam());
    EXPECT_EQ(level.replayable, expected);
    // The game resolves it against its data folder.
    const std::string path = COMMON::ResolvePath(level.replayable, Data() + "/");
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(fs::file_size(path), puzzles::kPuzzlesPerLayout * level.layout.tiles.size());
}

// Plays the pairs on the board; answers where it failed, or nothing when the board ended empty.
std::string Replay(BOARD::RovizBoard& board, const std::vector<SOLVER::SolverMove>& line) {
    for (size_t k = 0; k < line.size(); ++k) {
        const auto [a, b] = line[k];
        if (!board.IsFree(a) || !board.IsFree(b)) return "move " + std::to_string(k + 1) + ": tiles not both free";
        if (!BOARD::TilesMatch(board.Tile(a).face, board.Tile(b).face)) return "move " + std::to_string(k + 1) + ": no pair";
        board.Tile(a).removed = true;
        board.Tile(b).removed = true;
    }
    return board.BoardCleared() ? "" : std::to_string(board.RemainingTiles()) + " tiles left";
}

// The solver's proof for the deal as loaded on the board: its line, or empty when it found none.
std::vector<SOLVER::SolverMove> Prove(SOLVER::Solver& solver, const BOARD::RovizBoard& board) {
    SOLVER::SolverOptions options;
    options.budget = std::chrono::seconds(20);
    const SOLVER::SolverAnswer answer = solver.Solve(SOLVER::PositionFromBoard(board), options);
    return answer.verdict == SOLVER::Verdict::Winnable ? answer.line : std::vector<SOLVER::SolverMove>{};
}

TEST_P(Series, EveryDealIsTheDeckAndTheSolverClearsIt) {
    const Level level = Read(GetParam());
    const std::vector<uint8_t> file = Slurp(COMMON::ResolvePath(level.replayable, Data() + "/"));
    const int n = static_cast<int>(level.layout.tiles.size());
    ASSERT_EQ(file.size(), size_t(puzzles::kPuzzlesPerLayout) * n);
    std::set<std::string> distinct;
    SOLVER::Solver solver;
    puzzles::Difficulty previous;
    for (int p = 0; p < puzzles::kPuzzlesPerLayout; ++p) {
        SCOPED_TRACE("puzzle " + std::to_string(p + 1));
        const uint8_t* faces = file.data() + size_t(p) * n;
        std::string why;
        EXPECT_TRUE(IsDeck(faces, n, why)) << why;
        distinct.insert(std::string(faces, faces + n));
        BOARD::QuietBoardHost host;
        BOARD::RovizBoard board{host};
        Load(board, level, faces);
        const std::vector<SOLVER::SolverMove> line = Prove(solver, board);
        ASSERT_EQ(line.size(), size_t(n / 2)) << "the solver found no line";
        EXPECT_EQ(Replay(board, line), "");
        // Easiest first: no deal is easier than the one before it.
        const puzzles::Difficulty difficulty = puzzles::MeasureDifficulty(level.layout, std::vector<uint8_t>(faces, faces + n));
        if (p > 0) {
            EXPECT_FALSE(difficulty.EasierThan(previous)) << difficulty.wins << " of " << puzzles::kPlayouts
                                                          << " random games won, " << previous.wins << " before";
        }
        previous = difficulty;
    }
    EXPECT_EQ(distinct.size(), size_t(puzzles::kPuzzlesPerLayout)) << "a puzzle comes twice";
}

INSTANTIATE_TEST_SUITE_P(Layouts, Series, ::testing::Range(1, 17));

// The difficulty measure on small boards whose random games are known: a row A B B A is always
// cleared, a row A B A B never; with tiles A, A and a stack A on A, one pair of the three free A
// tiles in three leaves the stack stuck (two tiles left), so about two games in three are won.
TEST(SeriesDifficulty, CountsTheRandomGamesWon) {
    struct Case {
        const char* what;
        std::vector<layoutmap::Tile> tiles;  // layer, col, row
        std::vector<uint8_t> faces;
        int minWins, maxWins;
        int leftPerLoss;
    };
    const std::vector<Case> cases = {
        {"A B B A", {{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 6, 0}}, {3, 5, 5, 3}, puzzles::kPlayouts, puzzles::kPlayouts, 0},
        {"A B A B", {{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 6, 0}}, {3, 5, 3, 5}, 0, 0, 4},
        {"A, A and A on A", {{0, 0, 0}, {0, 4, 0}, {0, 8, 0}, {1, 8, 0}}, {3, 3, 3, 3}, puzzles::kPlayouts / 2, puzzles::kPlayouts * 5 / 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layoutmap::Layout layout;
        layout.tiles = c.tiles;
        const puzzles::Difficulty d = puzzles::MeasureDifficulty(layout, c.faces);
        EXPECT_GE(d.wins, c.minWins);
        EXPECT_LE(d.wins, c.maxWins);
        EXPECT_EQ(d.tilesLeft, int64_t{c.leftPerLoss} * (puzzles::kPlayouts - d.wins));
    }
}

// The replay above is only worth something if it can fail: the same deal with two faces exchanged
// across pairs of the line must break it somewhere.
TEST(SeriesReplay, NoticesADealThatDoesNotFitTheLine) {
    const Level level = Read(1);
    const std::vector<uint8_t> file = Slurp(COMMON::ResolvePath(level.replayable, Data() + "/"));
    std::vector<uint8_t> faces(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(level.layout.tiles.size()));
    BOARD::QuietBoardHost host;
    BOARD::RovizBoard board{host};
    Load(board, level, faces.data());
    SOLVER::Solver solver;
    const std::vector<SOLVER::SolverMove> line = Prove(solver, board);
    ASSERT_FALSE(line.empty());
    // Exchange the faces of the first pair's first tile and the last pair's first tile.
    std::swap(faces[size_t(line.front().a)], faces[size_t(line.back().a)]);
    ASSERT_FALSE(BOARD::TilesMatch(faces[size_t(line.front().a)], faces[size_t(line.back().a)]));
    Load(board, level, faces.data());
    EXPECT_NE(Replay(board, line), "");
}

}  // namespace
