// Pausing through the real game: the pause key hides the tiles behind "PAUSED" and stops the clock,
// any key or click resumes and does nothing else, a window that is left (focus lost, minimised,
// hidden) pauses a running game and coming back does not resume it, only a running game pauses
// (not the intro, not a game that is over, not the time challenge behind its dialog), and the
// keyboard layout's "Pause" key is the one that works.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "GameSession.h"
#include "common/Files.h"
#include "common/Inifile.h"
#include "kernel/KernelDetail.h"
#include "variations/GameScreen.h"
#include "variations/TimeChallengeGame.h"

namespace e2e {
namespace {

constexpr int kEasyChoice = 3;
constexpr int kStrictChoice = 1;
constexpr int kTimeChallengeChoice = 8;
// Where "PAUSED" is drawn (the middle of the board area) and the board area around it.
const CRect kBoardArea(140, 10, 790, 560);
const CRect kPausedStrip(380, 270, 560, 300);

class Pause : public GameSession {
protected:
    GameScreen* Current() { return dynamic_cast<GameScreen*>(Game().CurrentScreen()); }
    bool Paused() {
        GameScreen* screen = Current();
        return screen && screen->Paused();
    }
    uint32_t Seconds() { return Game().Play().Clock().Seconds(); }

    // Everything a move, hint, shuffle or tool could change.
    struct TileState {
        int32_t face;
        bool removed, selected, hinted;
        bool operator==(const TileState&) const = default;
    };
    std::vector<TileState> BoardState() {
        std::vector<TileState> state;
        BOARD::RovizBoard& board = Game().Board();
        for (int i = 0; i < board.Count(); ++i) {
            const ROVIZ_TILE& t = board.Tile(i);
            state.push_back({t.face, t.removed, t.selected, t.hinted});
        }
        return state;
    }

    // Pixels of the shown screen inside `area` that are not the background picture's; the pointer is
    // first moved onto the button column, out of the way.
    int PixelsOverBackground(const CRect& area, const CRect& except = CRect()) {
        MovePointer(60, 560);
        Run(100);
        LuOverlay& background = Game().Resources().Background();
        const LuSurface& screen = MIVOR::detail::FrontBuffer();
        int differing = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (except.PtInRect(CPoint(x, y))) continue;
                LuPixel shown{}, picture{};
                if (!screen.GetPixel(x, y, shown) ||
                    !background.Surface().GetPixel(x - background.ScreenX(), y - background.ScreenY(), picture) ||
                    shown.colour != picture.colour) {
                    ++differing;
                }
            }
        }
        return differing;
    }

    // Two tiles the hint marks (after the hint key of the easy game).
    std::pair<int, int> HintedPair() {
        Type('h');
        std::vector<int> hinted;
        BOARD::RovizBoard& board = Game().Board();
        for (int i = 0; i < board.Count(); ++i) {
            if (board.Tile(i).hinted && !board.Tile(i).removed) hinted.push_back(i);
        }
        EXPECT_EQ(hinted.size(), 2u);
        return hinted.size() == 2 ? std::pair{hinted[0], hinted[1]} : std::pair{-1, -1};
    }
    void ClickTile(int tile) {
        const CPoint p = TileCentre(Game().Board().Tile(tile));
        Click(p.x, p.y);
    }

    void StartEasyGame() {
        ChooseGame(kEasyChoice);
        ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
        Run(2500);
        ASSERT_GE(Seconds(), 2u);
        ASSERT_FALSE(Paused());
    }
};

TEST_F(Pause, ThePauseKeyHidesTheTilesAndStopsTheClockUntilAKeyResumes) {
    StartEasyGame();
    EXPECT_GT(PixelsOverBackground(kBoardArea), 50000) << "the dealt tiles cover the board area";

    Type('p');
    ASSERT_TRUE(Paused());
    Screenshot("paused");
    EXPECT_EQ(PixelsOverBackground(kBoardArea, kPausedStrip), 0) << "no tile shows while paused";
    EXPECT_GT(PixelsOverBackground(kPausedStrip), 100) << "\"PAUSED\" is shown";

    const uint32_t stood = Seconds();
    Run(10000);
    EXPECT_EQ(Seconds(), stood) << "ten seconds of game time pass with the clock stopped";
    EXPECT_TRUE(Paused());

    // The easy game's hint key: it resumes, and gives no hint.
    const auto before = BoardState();
    Type('h');
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(BoardState() == before) << "the resuming key does nothing else";
    EXPECT_EQ(Seconds(), stood);
    EXPECT_GT(PixelsOverBackground(kBoardArea), 50000) << "the tiles are back";
    Run(2100);
    EXPECT_GE(Seconds(), stood + 2);
    EXPECT_LE(Seconds(), stood + 3);

    // Upper case pauses too; so does it again after a resume.
    Type('P');
    EXPECT_TRUE(Paused());
    Type(27);
    EXPECT_FALSE(Paused());
}

TEST_F(Pause, NoClickOrButtonChangesAPausedBoardAndEachResumesTheGame) {
    StartEasyGame();
    MainScreen& main = Game().Main();
    const auto [first, second] = HintedPair();
    ASSERT_GE(first, 0);
    ClickTile(first);
    ASSERT_TRUE(Game().Board().Tile(first).selected);

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"a click on the selected tile's partner", [&] { ClickTile(second); }},
        {"a right click on the board", [&] { RightClick(450, 300); }},
        {"the hint button", [&] { Press(main.Button(MainScreen::kHint)); }},
        {"the shuffle button", [&] { Press(main.Button(MainScreen::kShuffle)); }},
        {"the undo button", [&] { Press(main.Button(MainScreen::kUndo)); }},
        {"the end game button", [&] { Press(main.Button(MainScreen::kEndGame)); }},
        {"the options button", [&] { Press(main.Button(MainScreen::kOptions)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Type('p');
        ASSERT_TRUE(Paused());
        const auto before = BoardState();
        const uint32_t stood = Seconds();
        Run(3000);
        c.act();
        Run(300);
        EXPECT_FALSE(Paused());
        EXPECT_EQ(Game().CurrentState(), kStateMahjonggEasy);
        EXPECT_TRUE(BoardState() == before);
        // The three paused seconds are not counted; the click and the run after it may end a second.
        EXPECT_LE(Seconds(), stood + 1);
    }
    // Unpaused, the same click makes the move: the swallowed one really was a move.
    EXPECT_EQ(Game().Board().RemainingTiles(), 144);
    ClickTile(second);
    EXPECT_EQ(Game().Board().RemainingTiles(), 142);
}

TEST_F(Pause, LeavingTheWindowPausesARunningGameAndComingBackDoesNotResumeIt) {
    StartEasyGame();
    struct Case {
        const char* what;
        uint8_t away;
        uint8_t back;
    };
    for (const Case& c : {Case{"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                          Case{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                          Case{"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
        SCOPED_TRACE(c.what);
        apptest::WindowEvent(c.away);
        Run(200);
        ASSERT_TRUE(Paused());
        const uint32_t stood = Seconds();
        Run(10000);
        EXPECT_EQ(Seconds(), stood);
        apptest::WindowEvent(c.back);
        apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        Run(3000);
        EXPECT_TRUE(Paused()) << "coming back does not resume";
        EXPECT_EQ(Seconds(), stood);
        EXPECT_EQ(PixelsOverBackground(kBoardArea, kPausedStrip), 0);
        Click(450, 300);
        EXPECT_FALSE(Paused());
        Run(1100);
        EXPECT_GT(Seconds(), stood);
    }
}

TEST_F(Pause, OnlyARunningGamePauses) {
    // The intro: neither the key nor leaving the window pauses anything.
    Type('p');
    apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Run(200);
    apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Run(200);
    EXPECT_EQ(Game().CurrentState(), kStateIntro);
    EXPECT_FALSE(Game().Main().BoardHidden());

    // A lost game: one pair and two tiles that never match, then the pair taken.
    ChooseGame(kStrictChoice);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggStrict);
    BOARD::RovizBoard& board = Game().Board();
    std::vector<int> bottom;
    for (int i = 0; i < board.Count() && bottom.size() < 4; ++i) {
        const bool apart = bottom.empty() || std::abs(board.Tile(i).x - board.Tile(bottom.back()).x) > 3 * BOARD::kImageWidth;
        if (board.Tile(i).z == 1 && apart) bottom.push_back(i);
    }
    ASSERT_EQ(bottom.size(), 4u);
    for (int i = 0; i < board.Count(); ++i) board.Tile(i).removed = true;
    const int32_t faces[4] = {0, 0, 5, 7};
    for (int k = 0; k < 4; ++k) {
        board.Tile(bottom[k]).removed = false;
        board.Tile(bottom[k]).face = faces[k];
    }
    board.ScanAllNeighbours();
    Game().Main().FullRedraw();
    ClickTile(bottom[0]);
    ClickTile(bottom[1]);
    ASSERT_TRUE(Game().Play().GameOver());
    Type('p');
    apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Run(200);
    apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Run(200);
    EXPECT_FALSE(Paused()) << "a game that is over";
    Press(Game().Main().Button(MainScreen::kEndGame));
    ASSERT_EQ(Game().CurrentState(), kStateIntro);

    // The time challenge: its dialog keeps the clock stopped by its own rules, and the key does not
    // pause behind it; once the game runs, it does, and the dialog's rules are untouched.
    ChooseGame(kTimeChallengeChoice);
    ASSERT_EQ(Game().CurrentState(), kStateTimeChallenge);
    auto* challenge = dynamic_cast<TimeChallengeGame*>(Game().CurrentScreen());
    ASSERT_NE(challenge, nullptr);
    ASSERT_TRUE(challenge->DialogShown());
    Type('p');
    EXPECT_FALSE(Paused()) << "behind the difficulty dialog";
    Press(challenge->PlayButton());
    ASSERT_FALSE(challenge->DialogShown());
    Run(1500);
    Type('p');
    ASSERT_TRUE(Paused());
    EXPECT_EQ(PixelsOverBackground(kBoardArea, kPausedStrip), 0);
    const uint32_t stood = Seconds();
    Run(10000);
    EXPECT_EQ(Seconds(), stood);
    EXPECT_FALSE(challenge->TimedOut());
    Type('x');
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(challenge->DialogShown());
    Run(1100);
    EXPECT_GT(Seconds(), stood);
}

TEST_F(Pause, ThePauseKeyIsTheKeyboardLayoutsAndCanBeChanged) {
    LuKeyboardLayout& layout = Game().KeyboardLayout();
    uint32_t key = 0;
    ASSERT_TRUE(layout.CurrentKey("Pause", key));
    EXPECT_EQ(key, static_cast<uint32_t>('p'));
    // Stored beside the settings, where the next start reads it.
    EXPECT_EQ(LuInifile(COMMON::ConfigDir() + "keyboard.ini").GetValue("Keys", "Pause"), "112");

    EXPECT_EQ(layout.Assign("Pause", 'k'), "");
    StartEasyGame();
    Type('p');
    EXPECT_FALSE(Paused()) << "the old key";
    Type('k');
    EXPECT_TRUE(Paused()) << "the new key";
    Type('k');
    EXPECT_FALSE(Paused()) << "a second press is any key: it resumes";
}

}  // namespace
}  // namespace e2e
