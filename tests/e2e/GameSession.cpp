// The headless game session.
#include "GameSession.h"

#include <SDL.h>

#include <cstdlib>

#include "common/Files.h"
#include "common/Registry.h"
#include "kernel/Dialog.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "variations/IntroScreen.h"

namespace e2e {

namespace {

// The kernel keeps input timing (the click clock) across sessions in one process: every session's
// clock starts well after the previous one ended, as time does.
uint32_t nextStart = 100000;

}  // namespace

void GameSession::SetUp() {
    // Settings, saved games, statistics and the trace of this test alone: a folder of its own below
    // the one the test program was given.
    static const std::string base = [] {
        const char* tmp = std::getenv("SORVALY_TEST_TMP");
        return std::string(tmp ? tmp : COMMON::UserDir().c_str());
    }();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    setenv("SORVALY_USER_DIR", (base + "/" + test->test_suite_name() + "." + test->name()).c_str(), 1);
    COMMON::ReloadSettings();
    setenv("SORVALY_SEED", "4242", 0);
    apptest::PrepareSettings();
    // The start dialog answers "Play Now!" at once.
    MIVOR::detail::SetDialogDriver([](LuDirectXDialog& dialog) { dialog.EndDialog(1); });
    clock_ = std::make_unique<apptest::VirtualTime>(nextStart);
    if (StartsInSetUp()) Start();
}

void GameSession::Start() {
    game_ = std::make_unique<Roviz>();
    started_ = apptest::Start(*game_);
    ASSERT_TRUE(started_);
    Run(300);
}

void GameSession::TearDown() {
    if (clock_) nextStart = clock_->Now() + 60000;
    if (game_ && started_) apptest::Finish(*game_);
    game_.reset();
    clock_.reset();
    MIVOR::detail::SetDialogDriver({});
}

void GameSession::Run(uint32_t ms) { apptest::RunFor(*game_, ms); }

bool GameSession::RunUntil(const std::function<bool()>& done, uint32_t maxMs) {
    return apptest::RunUntil(*game_, done, maxMs);
}

void GameSession::MovePointer(int x, int y) {
    apptest::MoveMouse(x, y);
    Run(30);
}

void GameSession::Click(int x, int y) {
    MovePointer(x, y);
    apptest::LeftClick(x, y);
    Run(150);
}

void GameSession::RightClick(int x, int y) {
    MovePointer(x, y);
    apptest::RightClick(x, y);
    Run(150);
}

void GameSession::Press(const LuButton& button) {
    ASSERT_TRUE(button.IsButtonRegistered()) << button.GetName();
    const CRect r = button.ScreenRect();
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void GameSession::Type(char c) {
    switch (c) {
        case '\r':
        case '\n': apptest::Key(SDLK_RETURN, true); apptest::Key(SDLK_RETURN, false); break;
        case 27: apptest::Key(SDLK_ESCAPE, true); apptest::Key(SDLK_ESCAPE, false); break;
        case 8: apptest::Key(SDLK_BACKSPACE, true); apptest::Key(SDLK_BACKSPACE, false); break;
        default: {
            const char text[2] = {c, 0};
            apptest::TypeText(text);
        }
    }
    Run(60);
}

void GameSession::ChooseGame(int choice) {
    auto* intro = dynamic_cast<IntroScreen*>(Game().Screen(kStateIntro));
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(Game().CurrentState(), kStateIntro);
    const int page = choice / 4;
    while (intro->Page() != page) {
        Press(intro->Page() < page ? intro->NextButton() : intro->PreviousButton());
        Run(400);
    }
    const CRect r = intro->Picture(choice).ScreenRect();
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Run(300);
}

CPoint GameSession::TileCentre(const ROVIZ_TILE& tile) {
    return CPoint(tile.x + BOARD::kSideEdge + BOARD::kFaceWidth / 2, tile.y + BOARD::kFaceHeight / 2);
}

bool GameSession::ClickHintedPair() {
    BOARD::RovizBoard& board = Game().Board();
    int hinted[2] = {-1, -1};
    int found = 0;
    for (int i = 0; i < board.Count() && found < 2; ++i) {
        if (board.Tile(i).hinted && !board.Tile(i).removed) hinted[found++] = i;
    }
    if (found < 2) return false;
    for (int t : hinted) {
        const CPoint p = TileCentre(board.Tile(t));
        Click(p.x, p.y);
    }
    return true;
}

std::string GameSession::Screenshot(const std::string& name) {
    const char* dir = std::getenv("SORVALY_SCREENSHOT_DIR");
    std::string path = dir && *dir ? std::string(dir) + "/" : COMMON::UserDir();
    path += name + ".bmp";
    EXPECT_TRUE(MIVOR::detail::FrontBuffer().OutputToFile(path)) << path;
    return path;
}

}  // namespace e2e
