// A walk through every screen and button a player can reach: the intro's pages, options and book, all
// twelve games with each of their buttons, every overlay screen from every game (options with the
// selection of all three kinds, instructions, load game, statistics). After every step the trace must
// have gained no "File missing" line and no error message; the walk stops at the first one.
// (The intro's Exit button ends the program and is left out.)
#include <gtest/gtest.h>

#include "GameSession.h"
#include "common/Files.h"
#include "kernel/ButtonList.h"
#include "variations/GameScreen.h"
#include "variations/InstructionsScreen.h"
#include "variations/IntroScreen.h"
#include "variations/LoadGameScreen.h"
#include "variations/OptionsScreen.h"
#include "variations/SelectionScreen.h"
#include "variations/StatisticsScreen.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

namespace e2e {
namespace {

class Walkthrough : public GameSession {
protected:
    // How many steps were checked (reported with the result).
    int steps_ = 0;

    // The software engine reports a missing picture on the error output (when asked to trace), not in
    // the game's trace file: both are watched.
    bool StartsInSetUp() const override { return false; }
    void SetUp() override {
        GameSession::SetUp();
        setenv("SORVALY_ENGINE_TRACE", "1", 1);
        const char* tmp = std::getenv("SORVALY_TEST_TMP");
        errorsPath_ = std::string(tmp ? tmp : "/tmp") + "/walkthrough-stderr.txt";
        std::fflush(stderr);
        savedStderr_ = dup(STDERR_FILENO);
        const int fd = open(errorsPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0) << errorsPath_;
        dup2(fd, STDERR_FILENO);
        close(fd);
        Start();
    }
    void TearDown() override {
        GameSession::TearDown();
        if (savedStderr_ >= 0) {
            std::fflush(stderr);
            dup2(savedStderr_, STDERR_FILENO);
            close(savedStderr_);
        }
    }

    // Fails when the trace or the error output gained a missing picture or an error message since the
    // last check.
    void Checked(const std::string& step) {
        ++steps_;
        std::fflush(stderr);
        std::string errors;
        COMMON::ReadFile(errorsPath_, errors);
        std::string trace = Trace();
        for (auto [text, seen] : {std::pair{&trace, &checkedTrace_}, std::pair{&errors, &checkedErrors_}}) {
            std::istringstream added(text->substr(std::min(*seen, text->size())));
            *seen = text->size();
            std::string line;
            while (std::getline(added, line)) {
                if (line.find("File missing") != std::string::npos || line.find("ErrorMessage") != std::string::npos) {
                    FAIL() << "after " << step << ": " << line;
                }
            }
        }
    }

    void PressChecked(const LuButton& button, const std::string& where) {
        ASSERT_NO_FATAL_FAILURE(Press(button));
        ASSERT_NO_FATAL_FAILURE(Checked(where + ", " + button.GetName()));
    }

    void ExpectState(unsigned state, const std::string& where) {
        ASSERT_EQ(Game().CurrentState(), state) << where;
    }

    template <class T>
    T& ScreenOf(unsigned state) {
        auto* screen = dynamic_cast<T*>(Game().Screen(state));
        EXPECT_NE(screen, nullptr) << state;
        return *screen;
    }

    // A registered button by the name it was registered with.
    LuButton* Registered(const std::string& name) {
        for (LuButton* button : MIVOR::detail::Buttons()) {
            if (button->GetName() == name) return button;
        }
        return nullptr;
    }

    void HoverOver(const LuOverlay& piece, const std::string& where) {
        const CPoint c = piece.ScreenRect().CenterPoint();
        MovePointer(c.x, c.y);
        ASSERT_NO_FATAL_FAILURE(Checked(where + ", pointer over a piece"));
    }

    // Every page forwards, every page back, then Menu.
    void WalkBook(unsigned from, const std::string& where) {
        ASSERT_NO_FATAL_FAILURE(ExpectState(kStateInstructions, where));
        auto& book = ScreenOf<InstructionsScreen>(kStateInstructions);
        const std::string at = where + " > instructions";
        while (book.NextButton().IsButtonRegistered()) ASSERT_NO_FATAL_FAILURE(PressChecked(book.NextButton(), at));
        ASSERT_EQ(book.Index() + 1, static_cast<int>(book.PageList().size())) << at;
        while (book.PreviousButton().IsButtonRegistered()) {
            ASSERT_NO_FATAL_FAILURE(PressChecked(book.PreviousButton(), at));
        }
        ASSERT_EQ(book.Index(), 0) << at;
        ASSERT_NO_FATAL_FAILURE(PressChecked(book.MenuButton(), at));
        ASSERT_NO_FATAL_FAILURE(ExpectState(from, at + ", Menu"));
    }

    // The selection of one kind: the pointer over a thumbnail, a click on the current one, Random on
    // and off, Enter; then once more, left with Escape.
    void WalkSelection(MessageButton& opener, ChoiceKind kind, const std::string& where) {
        const std::string at = where + " > selection";
        ASSERT_NO_FATAL_FAILURE(PressChecked(opener, where));
        ASSERT_NO_FATAL_FAILURE(ExpectState(kStateSelection, at));
        auto& selection = ScreenOf<SelectionScreen>(kStateSelection);
        ASSERT_EQ(selection.Kind(), kind) << at;
        const int current = selection.Choice();
        ASSERT_NO_FATAL_FAILURE(HoverOver(selection.Thumbnail(5), at));
        const CPoint c = selection.Thumbnail(current % SelectionScreen::kThumbnails).ScreenRect().CenterPoint();
        Click(c.x, c.y);
        ASSERT_NO_FATAL_FAILURE(Checked(at + ", a thumbnail clicked"));
        ASSERT_NO_FATAL_FAILURE(PressChecked(selection.RandomButton(), at));
        ASSERT_NO_FATAL_FAILURE(PressChecked(selection.RandomButton(), at));
        ASSERT_NO_FATAL_FAILURE(PressChecked(selection.EnterButton(), at));
        ASSERT_NO_FATAL_FAILURE(ExpectState(kStateOptions, at + ", Enter"));
        ASSERT_NO_FATAL_FAILURE(PressChecked(opener, where));
        ASSERT_NO_FATAL_FAILURE(ExpectState(kStateSelection, at));
        Type(27);
        ASSERT_NO_FATAL_FAILURE(Checked(at + ", Escape"));
        ASSERT_NO_FATAL_FAILURE(ExpectState(kStateOptions, at + ", Escape"));
    }

    // Every piece of the options, the selection of all three kinds, and Back.
    void WalkOptions(unsigned from, const std::string& where) {
        const std::string at = where + " > options";
        ASSERT_NO_FATAL_FAILURE(ExpectState(kStateOptions, where));
        auto& options = ScreenOf<OptionsScreen>(kStateOptions);
        for (LuOverlay* piece : std::initializer_list<LuOverlay*>{
                 &options.SoundSwitch(), &options.MusicSwitch(), &options.Arrow(), &options.LayoutButton(),
                 &options.TileSetButton(), &options.BackgroundButton(), &options.BackButton()}) {
            ASSERT_NO_FATAL_FAILURE(HoverOver(*piece, at));
        }
        for (MessageSprite* toggle : {&options.SoundSwitch(), &options.MusicSwitch()}) {
            for (int twice = 0; twice < 2; ++twice) {
                const CPoint c = toggle->ScreenRect().CenterPoint();
                Click(c.x, c.y);
                ASSERT_NO_FATAL_FAILURE(Checked(at + ", a switch clicked"));
            }
        }
        const CRect groove = options.SliderArea();
        Click(groove.right - 3, groove.CenterPoint().y);
        ASSERT_NO_FATAL_FAILURE(Checked(at + ", the volume groove clicked"));
        ASSERT_NO_FATAL_FAILURE(WalkSelection(options.LayoutButton(), ChoiceKind::Layout, at));
        ASSERT_NO_FATAL_FAILURE(WalkSelection(options.TileSetButton(), ChoiceKind::TileSet, at));
        ASSERT_NO_FATAL_FAILURE(WalkSelection(options.BackgroundButton(), ChoiceKind::Background, at));
        ASSERT_NO_FATAL_FAILURE(PressChecked(options.BackButton(), at));
        ASSERT_NO_FATAL_FAILURE(ExpectState(from, at + ", Back"));
    }

    void WalkIntro() {
        ASSERT_NO_FATAL_FAILURE(ExpectState(kStateIntro, "intro"));
        auto& intro = ScreenOf<IntroScreen>(kStateIntro);
        while (intro.NextButton().IsButtonRegistered() && intro.NextButton().ScreenX() >= 0) {
            ASSERT_NO_FATAL_FAILURE(PressChecked(intro.NextButton(), "intro"));
            Run(400);
        }
        while (intro.PreviousButton().ScreenX() >= 0) {
            ASSERT_NO_FATAL_FAILURE(PressChecked(intro.PreviousButton(), "intro"));
            Run(400);
        }
        ASSERT_EQ(intro.Page(), 0);
        LuButton* options = Registered("EDIT GAME OPTIONS");
        ASSERT_NE(options, nullptr);
        ASSERT_NO_FATAL_FAILURE(PressChecked(*options, "intro"));
        ASSERT_NO_FATAL_FAILURE(WalkOptions(kStateIntro, "intro"));
        LuButton* help = Registered("DISPLAYS HELP PAGE");
        ASSERT_NE(help, nullptr);
        ASSERT_NO_FATAL_FAILURE(PressChecked(*help, "intro"));
        ASSERT_NO_FATAL_FAILURE(WalkBook(kStateIntro, "intro"));
    }

    // Every button of a game screen, each overlay screen it opens walked and left, End Game last.
    void WalkGame(unsigned state, const std::string& where) {
        MainScreen& main = Game().Main();
        for (MainScreen::ButtonId id : {MainScreen::kHint, MainScreen::kShuffle, MainScreen::kUndo, MainScreen::kRedo,
                                        MainScreen::kLevel, MainScreen::kSave}) {
            if (!main.IsRegistered(id)) continue;
            ASSERT_NO_FATAL_FAILURE(PressChecked(main.Button(id), where));
            ASSERT_NO_FATAL_FAILURE(ExpectState(state, where));
        }
        // The game's own buttons: each pressed, then cancelled with a right click on the board.
        auto* game = dynamic_cast<GameScreen*>(Game().Screen(state));
        ASSERT_NE(game, nullptr) << where;
        for (LuButton* own : game->OwnButtons()) {
            ASSERT_TRUE(own->IsButtonRegistered()) << where << ": " << own->GetName();
            if (!own->IsEnabled()) continue;
            ASSERT_NO_FATAL_FAILURE(PressChecked(*own, where));
            RightClick(465, 580);
            ASSERT_NO_FATAL_FAILURE(Checked(where + ", " + own->GetName() + " cancelled"));
            ASSERT_NO_FATAL_FAILURE(ExpectState(state, where));
        }
        if (main.IsRegistered(MainScreen::kOptions)) {
            ASSERT_NO_FATAL_FAILURE(PressChecked(main.Button(MainScreen::kOptions), where));
            ASSERT_NO_FATAL_FAILURE(WalkOptions(state, where));
        }
        ASSERT_NO_FATAL_FAILURE(PressChecked(main.Button(MainScreen::kHelp), where));
        ASSERT_NO_FATAL_FAILURE(WalkBook(state, where));

        auto& load = ScreenOf<LoadGameScreen>(kStateLoadGame);
        for (LuButton* leave : {&load.CancelButton(), &load.LoadButton()}) {
            ASSERT_NO_FATAL_FAILURE(PressChecked(main.Button(MainScreen::kLoad), where));
            ASSERT_NO_FATAL_FAILURE(ExpectState(kStateLoadGame, where));
            ASSERT_NO_FATAL_FAILURE(HoverOver(load.List(), where + " > load game"));
            ASSERT_NO_FATAL_FAILURE(PressChecked(*leave, where + " > load game"));
            ASSERT_NO_FATAL_FAILURE(ExpectState(state, where + " > load game"));
        }

        ASSERT_NO_FATAL_FAILURE(PressChecked(main.Button(MainScreen::kStatistics), where));
        ASSERT_NO_FATAL_FAILURE(ExpectState(kStateStatistics, where));
        ASSERT_NO_FATAL_FAILURE(
            PressChecked(ScreenOf<StatisticsScreen>(kStateStatistics).ReturnButton(), where + " > statistics"));
        ASSERT_NO_FATAL_FAILURE(ExpectState(state, where + " > statistics"));

        if (main.IsRegistered(MainScreen::kRestart)) {
            ASSERT_NO_FATAL_FAILURE(PressChecked(main.Button(MainScreen::kRestart), where));
            ASSERT_NO_FATAL_FAILURE(ExpectState(state, where));
        }
        ASSERT_TRUE(main.IsRegistered(MainScreen::kEndGame)) << where;
        ASSERT_NO_FATAL_FAILURE(PressChecked(main.Button(MainScreen::kEndGame), where));
        ASSERT_NO_FATAL_FAILURE(ExpectState(kStateIntro, where));
    }

private:
    std::string errorsPath_;
    int savedStderr_ = -1;
    size_t checkedTrace_ = 0;
    size_t checkedErrors_ = 0;
};

TEST_F(Walkthrough, EveryScreenAndButtonWithoutAMissingPictureOrAnError) {
    for (unsigned state : {kStateIntro, kStateOptions, kStateInstructions, kStateSelection, kStateLoadGame,
                           kStateStatistics}) {
        ASSERT_NE(Game().Screen(state), nullptr) << state;
    }
    ASSERT_NO_FATAL_FAILURE(Checked("start-up"));
    ASSERT_NO_FATAL_FAILURE(WalkIntro());
    for (int choice = 0; choice < IntroScreen::Games(); ++choice) {
        const std::string where = "intro choice " + std::to_string(choice);
        ASSERT_NO_FATAL_FAILURE(ChooseGame(choice));
        ASSERT_NO_FATAL_FAILURE(Checked(where));
        const unsigned state = Game().CurrentState();
        if (state == kStatePuzzleSelection) {
            // The puzzle series starts on its own selection screen, which is not part of this walk.
            Type(27);
            ASSERT_NO_FATAL_FAILURE(Checked(where + ", Escape"));
            ASSERT_NO_FATAL_FAILURE(ExpectState(kStateIntro, where + ", Escape"));
            continue;
        }
        ASSERT_TRUE(Game().Screen(state) && Game().Screen(state)->IsGameScreen()) << where << ": state " << state;
        ASSERT_NO_FATAL_FAILURE(WalkGame(state, where));
    }
    Screenshot("walkthrough-end");
    RecordProperty("steps", steps_);
}

}  // namespace
}  // namespace e2e
