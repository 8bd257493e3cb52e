// Plays the real game headless: the application object with the real kernel, the software engine and
// the generated game data, input as SDL events, and the kernel clock virtual (it moves only while the
// main loop sleeps), so whole games run in seconds and the same way every time (SORVALY_SEED).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppHarness.h"
#include "app/Roviz.h"

namespace e2e {

class GameSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Roviz& Game() { return *game_; }

    // Runs the main loop for `ms` of kernel time (input waiting in the queue is handled first).
    void Run(uint32_t ms = 150);
    // Runs until `done` holds; false (after `maxMs` of kernel time) when it never did.
    bool RunUntil(const std::function<bool()>& done, uint32_t maxMs = 5000);
    // A left or right click at a screen point, moving the pointer there first; then runs 150 ms (clicks
    // closer than 100 ms apart do not count).
    void Click(int x, int y);
    void RightClick(int x, int y);
    void MovePointer(int x, int y);
    // A click on the centre of a registered button.
    void Press(const LuButton& button);
    // A character typed (printable ones arrive as text, Enter, Escape and Backspace as keys).
    void Type(char c);
    // From the intro, the game of choice 0..11 (a click on its picture, turning pages as needed).
    void ChooseGame(int choice);
    // The centre of a tile's face on screen.
    static CPoint TileCentre(const ROVIZ_TILE& tile);
    // Clicks the two tiles the hint marks; false when no tile is hinted.
    bool ClickHintedPair();

    // --- Small boards built from the dealt one, for the situation a test needs ---------------------
    BOARD::RovizBoard& Board() { return Game().Board(); }
    // Leaves only the listed tiles, each with its face, forgets the history and draws the board.
    void Leave(std::initializer_list<std::pair<int, int>> tilesAndFaces);
    // Bottom-layer tiles at least three tiles apart from each other and from `avoid`, so that none
    // blocks another (a test failure when the layout has fewer).
    std::vector<int> FarApart(int count, const std::vector<int>& avoid = {});
    // A stack of three at one grid place: top (level 3), middle, bottom (level 1).
    std::vector<int> StackOfThree();
    // Clicks the centre of a tile's face; the pair clicks one after the other.
    void ClickTile(int tile);
    void ClickPair(int a, int b);
    // How often the trace holds `text` (each effect played is traced as "Effect <name>").
    size_t TraceCount(const std::string& text) const;
    // The statistics summary of the current game's kind.
    LuString Summary();

    // The screen as shown (the front page), written as BMP to the scratch folder or, when
    // SORVALY_SCREENSHOT_DIR is set, there. Answers the path.
    std::string Screenshot(const std::string& name);
    std::string Trace() const { return apptest::TraceText(); }

    // Options for the next start, set by a test before calling Start (SetUp starts the game unless
    // the test's fixture says otherwise).
    virtual bool StartsInSetUp() const { return true; }
    // `prepare` runs on the new application object before it starts (what the command line sets).
    void Start(const std::function<void(Roviz&)>& prepare = {});

private:
    std::unique_ptr<apptest::VirtualTime> clock_;
    std::unique_ptr<Roviz> game_;
    bool started_ = false;
};

}  // namespace e2e
