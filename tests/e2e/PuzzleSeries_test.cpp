// The puzzle series played through the real game: the selection screen (the layout fixed on entry, the
// selected puzzle kept across a restart, hover looks, the way to the layout selection and back), the deal of each puzzle from the layout's
// replayable file (and a random deal, silently, when the file is missing), the end pictures' buttons,
// undo after a lost puzzle, the solved puzzles in the settings and on the selection, and saved games.
// Each game is cut down to the few tiles that show its situation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "GameSession.h"
#include "board/PuzzleSeries.h"
#include "common/Files.h"
#include "common/Registry.h"
#include "common/WinApp.h"
#include "variations/LoadGameScreen.h"
#include "variations/PuzzleGame.h"
#include "variations/PuzzleSelectionScreen.h"
#include "variations/SelectionScreen.h"
#include "variations/StatisticsScreen.h"
#include "variations/Variations.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kTurtle = 0;

class PuzzleSeries : public GameSession {
protected:
    PuzzleSelectionScreen& Selection() {
        return *dynamic_cast<PuzzleSelectionScreen*>(Game().Screen(kStatePuzzleSelection));
    }
    PuzzleGame& Puzzle() { return *dynamic_cast<PuzzleGame*>(Game().Screen(kStatePuzzleGame)); }

    // From the intro to the series' selection, with this layout chosen.
    void OpenSeries(int32_t layout = kTurtle) {
        Game().Settings().choices.Set(ChoiceKind::Layout, layout);
        for (size_t i = 0; i < Variations().size(); ++i) {
            if (Variations()[i].type == BOARD::GameType::PuzzleGame) ChooseGame(static_cast<int>(i));
        }
        ASSERT_EQ(Game().CurrentState(), kStatePuzzleSelection);
    }
    void ClickCentre(const LuOverlay& piece) {
        const CRect r = piece.ScreenRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Selects puzzle k on the selection screen and plays it.
    void PlayPuzzle(int32_t k) {
        ClickCentre(Selection().Choice(k));
        ASSERT_EQ(Selection().Selected(), k);
        Press(Selection().PlayButton());
        ASSERT_EQ(Game().CurrentState(), kStatePuzzleGame);
        ASSERT_EQ(Game().CurrentPuzzle(), k);
    }
    // Back from the game to the intro: End Game leads to the selection, Escape on to the intro.
    void BackToIntro() {
        Press(Game().Main().Button(MainScreen::kEndGame));
        ASSERT_EQ(Game().CurrentState(), kStatePuzzleSelection);
        Type(27);
        ASSERT_EQ(Game().CurrentState(), kStateIntro);
    }
    // The program ends and starts again on the same user folder.
    void RestartProgram() {
        GameSession::TearDown();
        GameSession::SetUp();
    }

    // Deal k of the current layout's replayable file.
    std::string ReplayableSet(int32_t k) {
        const LuString name = Game().GetParameter("Replayable", "");
        std::ifstream in(COMMON::ResolvePath(name, LuWinApp::RootDir()), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t n = static_cast<size_t>(Board().Count());
        return bytes.size() >= (static_cast<size_t>(k) + 1) * n ? bytes.substr(static_cast<size_t>(k) * n, n) : "";
    }
    std::string Faces() {
        std::string faces;
        for (int i = 0; i < Board().Count(); ++i) faces += static_cast<char>(Board().Tile(i).face);
        return faces;
    }

    // The first win of a puzzle earns a best time: the statistics open by themselves, take a name and
    // return to the game, which shows its end again.
    void AfterTheWin() {
        ASSERT_TRUE(Board().BoardCleared());
        if (RunUntil([&] { return Game().CurrentState() == kStateStatistics; }, 1000)) {
            auto* stats = dynamic_cast<StatisticsScreen*>(Game().Screen(kStateStatistics));
            ASSERT_NE(stats, nullptr);
            Type('P');
            Type('\r');
            Press(stats->ReturnButton());
        }
        ASSERT_EQ(Game().CurrentState(), kStatePuzzleGame);
        ASSERT_TRUE(Puzzle().WinShown());
    }
    // Clears a board cut down to one pair.
    void Win() {
        const std::vector<int> t = FarApart(2);
        ASSERT_EQ(t.size(), 2u);
        Leave({{t[0], 8}, {t[1], 8}});
        ClickTile(t[0]);
        ClickTile(t[1]);
        AfterTheWin();
    }
    // One pair and a tile without a partner: the pair leaves the lone tile, and the puzzle is lost.
    std::vector<int> Lose() {
        const std::vector<int> t = FarApart(3);
        EXPECT_EQ(t.size(), 3u);
        if (t.size() != 3u) return t;
        Leave({{t[0], 5}, {t[1], 5}, {t[2], 6}});
        ClickTile(t[0]);
        ClickTile(t[1]);
        EXPECT_TRUE(Game().Play().GameOver());
        EXPECT_TRUE(Puzzle().LoseShown());
        return t;
    }

    uint32_t Stored(const char* name) { return LuReg().GetDword(name, 0xFFFFFFFFu); }
    uint32_t Stored(const LuString& name) { return Stored(name.c_str()); }
    LuString Section(int32_t puzzle) {
        BOARD::GAME_KIND kind = Game().GameKind();
        kind.puzzle = puzzle;
        SECTION& section = Game().Statistics().OpenKindSection(kind);
        return LuString::format("Wins=%u Lost=%u", section.GetDword("Wins", 0), section.GetDword("Lost", 0));
    }
};

// ---- The selection -------------------------------------------------------------------------------------

TEST_F(PuzzleSeries, EnteringWithTheRandomLayoutFixesOneOfTheSixteenForGood) {
    LuReg().PutDword("LastLayout", ChoiceRecord::kRandom);
    OpenSeries(ChoiceRecord::kRandom);
    const int32_t layout = Selection().Layout();
    ASSERT_GE(layout, 0);
    ASSERT_LT(layout, ChoiceRecord::kEntries);
    EXPECT_EQ(Game().Settings().choices.Get(ChoiceKind::Layout), layout);
    EXPECT_EQ(Stored("LastLayout"), static_cast<uint32_t>(layout));
    EXPECT_EQ(Game().CurrentLevel().level, layout + 1);

    // Whatever is drawn next, the series stays on that layout, and its game deals it.
    Type(27);
    ASSERT_EQ(Game().CurrentState(), kStateIntro);
    OpenSeries(Game().Settings().choices.Get(ChoiceKind::Layout));
    EXPECT_EQ(Selection().Layout(), layout);
    ASSERT_NO_FATAL_FAILURE(PlayPuzzle(4));
    EXPECT_EQ(Game().CurrentLevel().level, layout + 1);
    EXPECT_EQ(Faces(), ReplayableSet(4));
}

TEST_F(PuzzleSeries, TheSelectedPuzzleSurvivesARestartAndThePointerLightsWhatItIsOver) {
    ASSERT_NO_FATAL_FAILURE(OpenSeries(3));
    PuzzleSelectionScreen& selection = Selection();
    // Hover looks: the choice under the pointer and the layout picture's border.
    MovePointer(selection.Choice(5).ScreenXCenter(), selection.Choice(5).ScreenYCenter());
    EXPECT_EQ(selection.Choice(5).GetCurrentImage(), 1u);
    EXPECT_EQ(selection.Choice(6).GetCurrentImage(), 0u);
    EXPECT_EQ(selection.Border().GetCurrentImage(), 0u);
    MovePointer(selection.LayoutPicture().ScreenXCenter(), selection.LayoutPicture().ScreenYCenter());
    EXPECT_EQ(selection.Choice(5).GetCurrentImage(), 0u);
    EXPECT_EQ(selection.Border().GetCurrentImage(), 1u);
    // A click on it opens the layout selection, whose Enter comes back here.
    ClickCentre(selection.LayoutPicture());
    ASSERT_EQ(Game().CurrentState(), kStateSelection);
    auto* layouts = dynamic_cast<SelectionScreen*>(Game().CurrentScreen());
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(layouts->Kind(), ChoiceKind::Layout);
    Press(layouts->EnterButton());
    ASSERT_EQ(Game().CurrentState(), kStatePuzzleSelection);
    EXPECT_EQ(selection.Layout(), 3);

    ClickCentre(selection.Choice(23));
    EXPECT_EQ(selection.Selected(), 23);
    EXPECT_EQ(Stored("PuzzleLastSelected03"), 23u);
    const CRect choice = selection.Choice(23).ScreenRect();
    EXPECT_EQ(selection.Marker().ScreenX(), choice.left - 9);
    EXPECT_EQ(selection.Marker().ScreenY(), choice.top - 8);
    Screenshot("puzzle-selection");

    ASSERT_NO_FATAL_FAILURE(RestartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenSeries(3));
    EXPECT_EQ(Selection().Selected(), 23);
    EXPECT_EQ(Selection().Marker().ScreenX(), choice.left - 9);
    Press(Selection().PlayButton());
    EXPECT_EQ(Game().CurrentPuzzle(), 23);
    EXPECT_EQ(Faces(), ReplayableSet(23));
}

TEST_F(PuzzleSeries, SolvedPuzzlesAreStoredAndShownAsSolvedWhenTheSelectionOpensAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenSeries(2));
    for (int32_t k : {3, 0}) {
        SCOPED_TRACE(k);
        ASSERT_NO_FATAL_FAILURE(PlayPuzzle(k));
        ASSERT_NO_FATAL_FAILURE(Win());
        EXPECT_EQ(Section(k), "Wins=1 Lost=0");
        Press(Game().Main().Button(MainScreen::kEndGame));
        ASSERT_EQ(Game().CurrentState(), kStatePuzzleSelection);
    }
    EXPECT_EQ(LuReg().GetString("PuzzleSolved2", ""), "0,3");

    // The flags come from the statistics: a new start shows the same.
    ASSERT_NO_FATAL_FAILURE(RestartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenSeries(2));
    MovePointer(5, 5);
    for (int32_t k = 0; k < BOARD::kPuzzlesPerLayout; ++k) {
        const bool solved = k == 0 || k == 3;
        EXPECT_EQ(Selection().Solved()[static_cast<size_t>(k)], solved) << k;
        EXPECT_EQ(Selection().Choice(k).GetCurrentImage(), solved ? PuzzleSelectionScreen::kSolvedFrame : 0u) << k;
    }
    // Another layout's puzzles are its own.
    Type(27);
    ASSERT_NO_FATAL_FAILURE(OpenSeries(5));
    for (int32_t k = 0; k < BOARD::kPuzzlesPerLayout; ++k) EXPECT_FALSE(Selection().Solved()[static_cast<size_t>(k)]);
}

// ---- The end of a puzzle -------------------------------------------------------------------------------

TEST_F(PuzzleSeries, TheEndPicturesButtonsLeadToTheNextPuzzleThisOneAgainOrTheIntro) {
    struct Case {
        const char* what;
        bool win;
        int32_t start;
        LuButton& (PuzzleGame::*button)();
        int32_t puzzle;  // the current puzzle afterwards
        unsigned state;
    };
    const Case cases[] = {
        {"Next level after the last puzzle", true, 49, &PuzzleGame::NextButton, 0, kStatePuzzleGame},
        {"Skip", false, 7, &PuzzleGame::SkipButton, 8, kStatePuzzleGame},
        {"Retry", false, 7, &PuzzleGame::RetryButton, 7, kStatePuzzleGame},
        {"Exit", true, 7, &PuzzleGame::ExitButton, 7, kStateIntro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(OpenSeries());
        ASSERT_NO_FATAL_FAILURE(PlayPuzzle(c.start));
        EXPECT_EQ(Faces(), ReplayableSet(c.start));
        if (c.win) {
            ASSERT_NO_FATAL_FAILURE(Win());
            EXPECT_TRUE(Puzzle().ExitButton().IsButtonRegistered());
            EXPECT_FALSE(Puzzle().RetryButton().IsButtonRegistered());
        } else {
            Lose();
            EXPECT_TRUE(Puzzle().SkipButton().IsButtonRegistered());
            EXPECT_FALSE(Puzzle().NextButton().IsButtonRegistered());
        }
        Press((Puzzle().*c.button)());
        ASSERT_EQ(Game().CurrentState(), c.state);
        EXPECT_EQ(Game().CurrentPuzzle(), c.puzzle);
        if (c.state != kStatePuzzleGame) continue;
        // The puzzle is dealt at once: a new game with the full board of its set.
        EXPECT_EQ(Selection().Selected(), c.puzzle);
        EXPECT_EQ(Stored("PuzzleLastSelected00"), static_cast<uint32_t>(c.puzzle));
        EXPECT_FALSE(Game().Play().GameOver());
        EXPECT_FALSE(Puzzle().WinShown() || Puzzle().LoseShown());
        EXPECT_EQ(Board().RemainingTiles(), Board().Count());
        EXPECT_EQ(Faces(), ReplayableSet(c.puzzle));
        ASSERT_NO_FATAL_FAILURE(BackToIntro());
    }
}

TEST_F(PuzzleSeries, UndoAfterALostPuzzleTakesTheLosePictureAwayAndPlayGoesOn) {
    ASSERT_NO_FATAL_FAILURE(OpenSeries());
    ASSERT_NO_FATAL_FAILURE(PlayPuzzle(11));
    const std::vector<int> t = Lose();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(Section(11), "Wins=0 Lost=1");
    Screenshot("puzzle-lost");
    MainScreen& main = Game().Main();

    Press(main.Button(MainScreen::kUndo));
    EXPECT_FALSE(Puzzle().LoseShown());
    EXPECT_FALSE(Puzzle().RetryButton().IsButtonRegistered());
    EXPECT_FALSE(Puzzle().SkipButton().IsButtonRegistered());
    EXPECT_FALSE(Game().Play().GameOver());
    EXPECT_FALSE(Game().Play().Clock().Paused());
    EXPECT_FALSE(Board().Tile(t[0]).removed);
    EXPECT_FALSE(Board().Tile(t[1]).removed);

    // Redo brings the lost position back with its picture, without counting the game again.
    Press(main.Button(MainScreen::kRedo));
    EXPECT_TRUE(Game().Play().GameOver());
    EXPECT_TRUE(Puzzle().LoseShown());
    EXPECT_EQ(Section(11), "Wins=0 Lost=1");

    // Undone again, the pair can be taken once more: the game is played, and lost, again.
    Press(main.Button(MainScreen::kUndo));
    ASSERT_FALSE(Game().Play().GameOver());
    ClickTile(t[0]);
    ClickTile(t[1]);
    EXPECT_TRUE(Board().Tile(t[0]).removed);
    EXPECT_TRUE(Puzzle().LoseShown());
    EXPECT_EQ(Section(11), "Wins=0 Lost=2");
}

// ---- Saved games -------------------------------------------------------------------------------------------

TEST_F(PuzzleSeries, SaveAndLoadBringBackThePuzzleItsLayoutAndItsBoardAndABadPuzzleIsRefused) {
    ASSERT_NO_FATAL_FAILURE(OpenSeries(3));
    ASSERT_NO_FATAL_FAILURE(PlayPuzzle(12));
    const std::vector<int> t = FarApart(4);
    ASSERT_EQ(t.size(), 4u);
    Leave({{t[0], 2}, {t[1], 2}, {t[2], 9}, {t[3], 9}});
    ClickTile(t[0]);
    ClickTile(t[1]);
    ASSERT_EQ(Board().RemainingTiles(), 2);
    const std::string saved = Faces();
    Press(Game().Main().Button(MainScreen::kSave));
    Run(300);

    // Another layout, another puzzle.
    ASSERT_NO_FATAL_FAILURE(BackToIntro());
    ASSERT_NO_FATAL_FAILURE(OpenSeries(5));
    ASSERT_NO_FATAL_FAILURE(PlayPuzzle(30));
    ASSERT_EQ(Game().CurrentLevel().level, 6);

    Press(Game().Main().Button(MainScreen::kLoad));
    ASSERT_EQ(Game().CurrentState(), kStateLoadGame);
    Press(dynamic_cast<LoadGameScreen*>(Game().CurrentScreen())->LoadButton());
    ASSERT_EQ(Game().CurrentState(), kStatePuzzleGame);
    EXPECT_EQ(Trace().find("Error loading file from disk"), std::string::npos);
    EXPECT_EQ(Game().CurrentPuzzle(), 12);
    EXPECT_EQ(Game().CurrentLevel().level, 4);
    EXPECT_EQ(Faces(), saved);
    EXPECT_EQ(Board().RemainingTiles(), 2);
    EXPECT_TRUE(Board().Tile(t[0]).removed);
    // The series follows the loaded game: its layout is the choice, its puzzle the selected one.
    EXPECT_EQ(Game().Settings().choices.Get(ChoiceKind::Layout), 3);
    EXPECT_FALSE(Game().Settings().choices.LayoutChanged());
    EXPECT_EQ(Selection().Layout(), 3);
    EXPECT_EQ(Selection().Selected(), 12);
    // It goes on from where it was saved, and counts as puzzle 12 of that layout.
    ClickTile(t[2]);
    ClickTile(t[3]);
    ASSERT_NO_FATAL_FAILURE(AfterTheWin());
    EXPECT_EQ(Section(12), "Wins=1 Lost=0");

    // The same file with a puzzle the series does not have is refused; the game on screen stays.
    Press(Puzzle().NextButton());
    ASSERT_EQ(Game().CurrentPuzzle(), 13);
    ASSERT_EQ(Board().RemainingTiles(), Board().Count());
    const std::string before = Faces();
    const LuString slot = Game().Saves().SlotFile(0);
    std::string bytes;
    ASSERT_TRUE(COMMON::ReadFile(slot, bytes));
    ASSERT_GE(bytes.size(), 4u);
    bytes.replace(bytes.size() - 4, 4, std::string("\x32\0\0\0", 4));  // puzzle 50
    ASSERT_TRUE(COMMON::WriteFileAtomic(slot, bytes));
    Press(Game().Main().Button(MainScreen::kLoad));
    Press(dynamic_cast<LoadGameScreen*>(Game().CurrentScreen())->LoadButton());
    ASSERT_EQ(Game().CurrentState(), kStatePuzzleGame);
    EXPECT_NE(Trace().find("Error loading file from disk"), std::string::npos);
    EXPECT_EQ(Faces(), before);
    EXPECT_EQ(Board().RemainingTiles(), Board().Count());
    EXPECT_EQ(Game().CurrentPuzzle(), 13);
}

// ---- A layout without its puzzle file ----------------------------------------------------------------------

// The game data with the turtle's puzzle file left out: links to everything else.
class PuzzleSeriesWithoutFile : public PuzzleSeries {
protected:
    bool StartsInSetUp() const override { return false; }
    void TearDown() override {
        PuzzleSeries::TearDown();
        setenv("SORVALY_DATA_DIR", data_.c_str(), 1);
    }
    void StartWithout(const std::string& left) {
        const fs::path real = data_;
        const fs::path copy = fs::path(std::string(COMMON::UserDir())) / "data";
        fs::create_directories(copy / "Levels" / "SKILL1");
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            if (entry.path().filename() != "Levels") fs::create_symlink(entry.path(), copy / entry.path().filename());
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(real / "Levels" / "SKILL1")) {
            if (entry.path().filename() != left) {
                fs::create_symlink(entry.path(), copy / "Levels" / "SKILL1" / entry.path().filename());
            }
        }
        setenv("SORVALY_DATA_DIR", copy.c_str(), 1);
        Start();
    }

    const std::string data_ = LuWinApp::RootDir();
};

TEST_F(PuzzleSeriesWithoutFile, APuzzleOfALayoutWithoutItsFileIsARandomDealWithoutAMessage) {
    ASSERT_NO_FATAL_FAILURE(StartWithout("Puzzles_001.dat"));
    ASSERT_NO_FATAL_FAILURE(OpenSeries(kTurtle));
    ASSERT_NE(Game().GetParameter("Replayable", ""), "");
    ASSERT_EQ(ReplayableSet(0), "");
    ASSERT_NO_FATAL_FAILURE(PlayPuzzle(0));
    const std::string trace = Trace();
    EXPECT_EQ(trace.find("ErrorMessage"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("Failed to load replayable"), std::string::npos);
    // A whole deck, dealt at random: four of each face, none hidden.
    int faces[BOARD::kFaceCount] = {};
    for (int i = 0; i < Board().Count(); ++i) ++faces[Board().Tile(i).face];
    EXPECT_EQ(faces[0], 4);
    EXPECT_EQ(faces[BOARD::kHiddenFace], 0);
    EXPECT_EQ(Board().RemainingTiles(), Board().Count());
    // Dealt again, it is another random deal.
    const std::string first = Faces();
    Press(Game().Main().Button(MainScreen::kRestart));
    EXPECT_NE(Faces(), first);
}

}  // namespace
}  // namespace e2e
