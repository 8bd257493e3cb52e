// What a new player meets in the first hour, played through the real game: the end picture stays on
// top of the board, the intro's page arrows leave nothing behind, the instructions book opened from a
// game returns to it and shows that game's own pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameSession.h"
#include "kernel/KernelDetail.h"
#include "app/MainScreen.h"
#include "variations/InstructionsScreen.h"
#include "variations/IntroScreen.h"
#include "variations/LoadGameScreen.h"
#include "variations/TimeChallengeGame.h"
#include "variations/Variations.h"

namespace e2e {
namespace {

constexpr int kEasyMatchChoice = 0;
constexpr int kStrictChoice = 1;
constexpr int kLimitedChoice = 2;
constexpr int kUnlimitedChoice = 3;
constexpr int kWildcardChoice = 4;
constexpr int kToolChoice = 5;
constexpr int kTimeChallengeChoice = 8;
constexpr int kSparesChoice = 10;
constexpr int kPyramid = 1;

class Newcomer : public GameSession {
protected:
    // The screen as shown inside `area`, reduced to one number.
    static uint64_t Fingerprint(const CRect& area) {
        std::vector<LuPixel> pixels(static_cast<size_t>(area.Width() * area.Height()));
        EXPECT_TRUE(MIVOR::detail::FrontBuffer().GetPixels(area, pixels.data()));
        uint64_t hash = 1469598103934665603ull;
        for (const LuPixel& p : pixels) hash = (hash ^ p.colour) * 1099511628211ull;
        return hash;
    }

    // Three bottom-layer tiles in a row, each touching the next.
    std::vector<int> RowOfThree() {
        BOARD::RovizBoard& board = Board();
        const auto rightOf = [&](int a) {
            for (int b = 0; b < board.Count(); ++b) {
                const ROVIZ_TILE& l = board.Tile(a);
                const ROVIZ_TILE& r = board.Tile(b);
                if (r.z == 1 && r.y_tilepos == l.y_tilepos && r.x_tilepos == l.x_tilepos + 2) return b;
            }
            return -1;
        };
        for (int a = 0; a < board.Count(); ++a) {
            if (board.Tile(a).z != 1) continue;
            const int b = rightOf(a);
            const int c = b >= 0 ? rightOf(b) : -1;
            if (c >= 0) return {a, b, c};
        }
        ADD_FAILURE() << "the layout has no row of three";
        return {};
    }
};

// ---- The end picture -------------------------------------------------------------------------------------

// The last pair is the top of a stack that lies under the "no more moves" picture: the selection's
// own redraw must not bring the tile below back over the picture once the game is over.
TEST_F(Newcomer, NoTileIsPaintedOverTheEndPicture) {
    ChooseGame(kStrictChoice);
    const std::vector<int> stack = StackOfThree();
    ASSERT_EQ(stack.size(), 3u);
    const std::vector<int> far = FarApart(3, {stack[2]});
    ASSERT_EQ(far.size(), 3u);
    Leave({{stack[0], 4}, {stack[1], 1}, {stack[2], 2}, {far[0], 4}, {far[1], 3}, {far[2], 5}});
    Run(300);

    LuOverlay& picture = Game().Resources().EndLose();
    const CRect area(picture.ScreenX(), picture.ScreenY(), picture.ScreenX() + picture.Width(),
                     picture.ScreenY() + picture.Height());
    const ROVIZ_TILE& top = Board().Tile(stack[0]);
    const CRect face(top.x + BOARD::kSideEdge, top.y, top.x + BOARD::kSideEdge + BOARD::kFaceWidth,
                     top.y + BOARD::kFaceHeight);
    ASSERT_TRUE(area.Intersects(face)) << "the stack must lie under the end picture";

    // The stack's top first, so that it is the selection the pair's removal lets go.
    ClickPair(stack[0], far[0]);
    ASSERT_TRUE(Game().Play().GameOver());
    ASSERT_FALSE(Board().BoardCleared());
    Run(600);
    const uint64_t shown = Fingerprint(area);

    // What a full redraw shows: the board, then the picture over it.
    Game().Main().FullRedraw();
    Run(300);
    EXPECT_EQ(Fingerprint(area), shown) << Screenshot("end-picture");
}

// ---- The intro's pages ----------------------------------------------------------------------------------

// Turning to the last page takes the Next arrow away under the pointer that lights it; back on the
// first page the Previous arrow goes the same way. What stays at an arrow's place is what a full
// redraw of the intro shows there.
TEST_F(Newcomer, AnArrowThatLeavesThePageLeavesNoPictureBehind) {
    auto* intro = dynamic_cast<IntroScreen*>(Game().CurrentScreen());
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->Page(), 0);
    ASSERT_GT(IntroScreen::Pages(), 1);
    const auto place = [](const LuButton& b) {
        return CRect(b.ScreenX(), b.ScreenY(), b.ScreenX() + b.Width(), b.ScreenY() + b.Height());
    };
    const auto turnTo = [&](int page) {
        while (intro->Page() != page) {
            Press(intro->Page() < page ? intro->NextButton() : intro->PreviousButton());
            Run(400);
        }
    };
    const CRect nextPlace = place(intro->NextButton());
    turnTo(1);
    const CRect previousPlace = place(intro->PreviousButton());

    struct Case {
        int page;
        CRect gone;
        const char* arrow;
    };
    for (const Case& c : {Case{IntroScreen::Pages() - 1, nextPlace, "next"}, Case{0, previousPlace, "previous"}}) {
        turnTo(c.page);
        Run(400);
        const uint64_t shown = Fingerprint(c.gone);
        intro->ScreenRedraw();
        Run(200);
        EXPECT_EQ(Fingerprint(c.gone), shown) << "the " << c.arrow << " arrow's place, " << Screenshot(c.arrow);
    }
}

// ---- The instructions book ---------------------------------------------------------------------------------

// The book's last page says Menu or Escape leaves it: both return to the game it was opened from, the
// deal as it was. Opened from the intro, Escape goes back to the intro.
TEST_F(Newcomer, EscapeInTheBookReturnsWhereItWasOpenedFrom) {
    ChooseGame(kStrictChoice);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggStrict);
    const std::vector<int> far = FarApart(2);
    ASSERT_EQ(far.size(), 2u);
    ClickTile(far[0]);
    std::vector<std::pair<int32_t, bool>> dealt;
    for (const ROVIZ_TILE& t : Board().Tiles()) dealt.emplace_back(t.face, t.removed);

    Press(Game().Main().Button(MainScreen::kHelp));
    ASSERT_EQ(Game().CurrentState(), kStateInstructions);
    Type(27);
    EXPECT_EQ(Game().CurrentState(), kStateMahjonggStrict);
    std::vector<std::pair<int32_t, bool>> after;
    for (const ROVIZ_TILE& t : Board().Tiles()) after.emplace_back(t.face, t.removed);
    EXPECT_EQ(after, dealt) << "the game resumes, not a new deal";

    Press(Game().Main().Button(MainScreen::kEndGame));
    ASSERT_EQ(Game().CurrentState(), kStateIntro);
    Game().ChangeState(kStateInstructions);  // what the intro's Help button does
    ASSERT_EQ(Game().CurrentState(), kStateInstructions);
    Type(27);
    EXPECT_EQ(Game().CurrentState(), kStateIntro);
}

// The tool game's two flavours share a type: each opens the book on its own first page.
TEST_F(Newcomer, EachFlavourOfTheToolGameOpensItsOwnPages) {
    struct Case {
        int choice;
        const char* firstTitle;
        int firstPage;  // counted from 0, as in data/instructions.txt's order
    };
    for (const Case& c : {Case{kWildcardChoice, "WILD CARDS", 11}, Case{kToolChoice, "THE TOOL GAME", 9}}) {
        SCOPED_TRACE(c.firstTitle);
        ChooseGame(c.choice);
        ASSERT_EQ(Game().CurrentState(), kStateTool);
        Press(Game().Main().Button(MainScreen::kHelp));
        ASSERT_EQ(Game().CurrentState(), kStateInstructions);
        auto* book = dynamic_cast<InstructionsScreen*>(Game().CurrentScreen());
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->PageShown(), c.firstPage);
        Press(book->MenuButton());
        ASSERT_EQ(Game().CurrentState(), kStateTool);
        Press(Game().Main().Button(MainScreen::kEndGame));
        ASSERT_EQ(Game().CurrentState(), kStateIntro);
    }
}

// Opened from a game, the book shows the game's pages first; Previous leads back from them through the
// general pages (the welcome page, the game screen, saving, ..., the page with the link to the manual,
// which works there too), and Next from there comes forward to the game's pages again.
TEST_F(Newcomer, TheBookOpenedFromAGamePagesBackToTheGeneralPages) {
    ChooseGame(kStrictChoice);
    Press(Game().Main().Button(MainScreen::kHelp));
    ASSERT_EQ(Game().CurrentState(), kStateInstructions);
    auto* book = dynamic_cast<InstructionsScreen*>(Game().CurrentScreen());
    ASSERT_NE(book, nullptr);
    const std::vector<int> own = {8, 1, 5, 6, 7};  // the classic game's pages, as data/instructions.txt says
    EXPECT_EQ(book->PageShown(), own.front());

    std::vector<int> back;
    while (book->PreviousButton().IsButtonRegistered()) {
        Press(book->PreviousButton());
        back.push_back(book->PageShown());
        ASSERT_LE(back.size(), static_cast<size_t>(InstructionsScreen::kPages));
    }
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back(), 0) << "the first general page is the welcome page";
    for (int page : {2, 3, 4, 20, 21}) EXPECT_NE(std::find(back.begin(), back.end(), page), back.end()) << page;
    for (int page : own) EXPECT_EQ(std::find(back.begin(), back.end(), page), back.end()) << page;

    while (book->PageShown() != 21) Press(book->NextButton());
    const CRect link = InstructionsScreen::LinkRect();
    MovePointer(link.CenterPoint().x, link.CenterPoint().y);
    EXPECT_EQ(Game().Resources().Pointer().GetCurrentImage(), InstructionsScreen::kLinkPointer);
    std::vector<int> forward;
    while (book->NextButton().IsButtonRegistered()) {
        Press(book->NextButton());
        forward.push_back(book->PageShown());
    }
    EXPECT_EQ(forward, own);
    Press(book->MenuButton());
    EXPECT_EQ(Game().CurrentState(), kStateMahjonggStrict);
}

// Without xdg-open no browser opens: the player is told so, and where the page is, instead of nothing.
TEST_F(Newcomer, TheLinkToTheManualSaysSoWhenNoBrowserOpens) {
    const std::string empty = std::string(std::getenv("SORVALY_TEST_TMP")) + "/no-programs";
    ASSERT_EQ(std::system(("mkdir -p '" + empty + "'").c_str()), 0);
    const std::string path = std::getenv("PATH");
    setenv("PATH", empty.c_str(), 1);
    Game().ChangeState(kStateInstructions);  // what the intro's Help button does
    auto* book = dynamic_cast<InstructionsScreen*>(Game().CurrentScreen());
    ASSERT_NE(book, nullptr);
    while (book->NextButton().IsButtonRegistered()) Press(book->NextButton());
    const CRect link = InstructionsScreen::LinkRect();
    Click(link.CenterPoint().x, link.CenterPoint().y);
    setenv("PATH", path.c_str(), 1);
    const std::string trace = Trace();
    const size_t told = trace.find("ErrorMessage: No web browser could be opened");
    ASSERT_NE(told, std::string::npos) << trace.substr(trace.size() > 1500 ? trace.size() - 1500 : 0);
    EXPECT_NE(trace.find(book->HomePage(), told), std::string::npos) << "the message names the page";
    EXPECT_EQ(Game().CurrentState(), kStateInstructions);
}

// ---- Saying why nothing happened ----------------------------------------------------------------------

// A click on a tile that is not free gets the short refusal cue and selects nothing; a free tile is
// selected without it. The spares and the tool game have click handlers of their own.
TEST_F(Newcomer, ABlockedTileAnswersAClickWithTheRefusalCue) {
    for (const int choice : {kStrictChoice, kSparesChoice, kToolChoice}) {
        SCOPED_TRACE(choice);
        ChooseGame(choice);
        ASSERT_NE(Game().CurrentState(), kStateIntro);
        // Three tiles side by side on the bottom layer: the middle one is blocked on both sides.
        const std::vector<int> row = RowOfThree();
        ASSERT_EQ(row.size(), 3u);
        Leave({{row[0], 5}, {row[1], 3}, {row[2], 7}});
        ASSERT_FALSE(Board().IsFree(row[1]));

        const size_t refusals = TraceCount("Effect Error.tgw");
        ClickTile(row[1]);
        EXPECT_EQ(TraceCount("Effect Error.tgw"), refusals + 1);
        EXPECT_FALSE(Board().Tile(row[1]).selected);
        ClickTile(row[0]);
        EXPECT_EQ(TraceCount("Effect Error.tgw"), refusals + 1) << "a free tile is no refusal";
        EXPECT_TRUE(Board().Tile(row[0]).selected);
        Press(Game().Main().Button(MainScreen::kEndGame));
        ASSERT_EQ(Game().CurrentState(), kStateIntro);
    }
}

// ---- Boards without a move --------------------------------------------------------------------------------

// On the pyramid many shuffles leave no pair free. Every deal the player gets, chosen by number or drawn
// by Restart, starts with one, and its number gives the same board again.
TEST_F(Newcomer, EveryDealStartsWithAFreePair) {
    Game().Settings().choices.Set(ChoiceKind::Layout, kPyramid);
    ChooseGame(kStrictChoice);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggStrict);
    const auto deal = [this](uint32_t number) {
        Game().SetStartDeal(number);
        Press(Game().Main().Button(MainScreen::kRestart));
    };
    const auto faces = [this] {
        std::vector<int32_t> dealt;
        for (int i = 0; i < Board().Count(); ++i) dealt.push_back(Board().Tile(i).face);
        return dealt;
    };
    for (uint32_t number = 1; number <= 40; ++number) {
        deal(number);
        ASSERT_EQ(Game().CurrentState(), kStateMahjonggStrict);
        EXPECT_GT(Board().FreePairCount(), 0) << "deal " << number;
        EXPECT_EQ(Game().Game().Dealer().Number(), number);
        EXPECT_FALSE(Game().Play().GameOver()) << "deal " << number;
    }
    deal(7);
    const std::vector<int32_t> seventh = faces();
    deal(8);
    deal(7);
    EXPECT_EQ(faces(), seventh);
    for (int restart = 0; restart < 10; ++restart) {
        Press(Game().Main().Button(MainScreen::kRestart));
        EXPECT_GT(Board().FreePairCount(), 0) << "deal " << Game().Game().Dealer().Number();
    }
}

// A saved board with no pair free: loading it runs the game's own game-over test at once. Where
// shuffles remain the game points at Shuffle with the "no more matches" sound; the strict game is lost
// (picture, sound, clock stopped).
TEST_F(Newcomer, ALoadedBoardWithoutAMoveSaysSoAtOnce) {
    const auto timeChallengePlay = [this] {
        auto* time = dynamic_cast<TimeChallengeGame*>(Game().CurrentScreen());
        ASSERT_NE(time, nullptr);
        if (time->DialogShown()) Press(time->PlayButton());
        ASSERT_FALSE(time->DialogShown());
    };
    struct Case {
        const char* name;
        int choice;
        unsigned state;
        std::function<void()> play;  // from the game's first screen to a board in play
        bool over;
        const char* effect;
        bool shuffleLit;
    };
    const Case cases[] = {
        {"easy match", kEasyMatchChoice, kStateEasyMatch, {}, false, "Effect No More Matches.tgw", true},
        {"unlimited", kUnlimitedChoice, kStateMahjonggEasy, {}, false, "Effect No More Matches.tgw", true},
        {"limited", kLimitedChoice, kStateMahjonggMedium, {}, false, "Effect No More Matches.tgw", true},
        {"strict", kStrictChoice, kStateMahjonggStrict, {}, true, "Effect Player Loses.tgw", false},
        {"time challenge", kTimeChallengeChoice, kStateTimeChallenge, timeChallengePlay, false,
         "Effect No More Matches.tgw", true},
        // No Shuffle to point at: a free tile put in the holder is the way on.
        {"spares, none held", kSparesChoice, kStateSpares, {}, false, "Effect No More Matches.tgw", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseGame(c.choice);
        ASSERT_EQ(Game().CurrentState(), c.state);
        if (c.play) c.play();
        // Free are the stack's top and a tile far away, with different faces; their partners lie below.
        const std::vector<int> stack = StackOfThree();
        ASSERT_EQ(stack.size(), 3u);
        const std::vector<int> far = FarApart(1, {stack[2]});
        ASSERT_EQ(far.size(), 1u);
        Leave({{stack[0], 4}, {stack[1], 5}, {stack[2], 4}, {far[0], 5}});
        ASSERT_EQ(Board().FreePairCount(), 0);
        ASSERT_TRUE(Game().Saves().SaveGame());

        Press(Game().Main().Button(MainScreen::kRestart));
        if (c.play) c.play();
        ASSERT_GT(Board().FreePairCount(), 0);
        ASSERT_FALSE(Game().Main().ShuffleHighlightShown());
        const size_t heard = TraceCount(c.effect);
        Press(Game().Main().Button(MainScreen::kLoad));
        ASSERT_EQ(Game().CurrentState(), kStateLoadGame);
        Press(dynamic_cast<LoadGameScreen*>(Game().CurrentScreen())->LoadButton());
        ASSERT_EQ(Game().CurrentState(), c.state);
        ASSERT_EQ(Board().RemainingTiles(), 4);
        Run(300);
        EXPECT_EQ(TraceCount(c.effect), heard + 1);
        EXPECT_EQ(Game().Play().GameOver(), c.over);
        EXPECT_EQ(Game().Play().Clock().Paused(), c.over);
        EXPECT_EQ(Game().Main().ShuffleHighlightShown(), c.shuffleLit)
            << Screenshot(std::string("loaded-without-a-move-") + c.name);
        Press(Game().Main().Button(MainScreen::kEndGame));
        ASSERT_EQ(Game().CurrentState(), kStateIntro);
    }
}

// Save once the game is over stores nothing and says why, under the end picture, which stays whole.
TEST_F(Newcomer, SaveAfterTheGameIsOverSaysWhyNothingIsSaved) {
    ChooseGame(kStrictChoice);
    const std::vector<int> far = FarApart(4);
    ASSERT_EQ(far.size(), 4u);
    Leave({{far[0], 4}, {far[1], 4}, {far[2], 5}, {far[3], 6}});
    ClickPair(far[0], far[1]);
    ASSERT_TRUE(Game().Play().GameOver());
    Run(300);
    LuOverlay& picture = Game().Resources().EndLose();
    const CRect area(picture.ScreenX(), picture.ScreenY(), picture.ScreenX() + picture.Width(),
                     picture.ScreenY() + picture.Height());
    const uint64_t endPicture = Fingerprint(area);

    const int saved = Game().Saves().ListDescriptions().Count();
    Press(Game().Main().Button(MainScreen::kSave));
    Run(100);
    EXPECT_EQ(Game().Saves().ListDescriptions().Count(), saved);
    const LuSprite* notice = Game().Main().Notice();
    ASSERT_EQ(notice, &Game().Resources().NothingSaved());
    Screenshot("nothing-saved");
    const CRect noticeArea(notice->ScreenX(), notice->ScreenY(), notice->ScreenX() + notice->Width(),
                           notice->ScreenY() + notice->Height());
    EXPECT_FALSE(noticeArea.Intersects(area));
    EXPECT_EQ(Fingerprint(area), endPicture);
    Run(1500);
    EXPECT_EQ(Game().Main().Notice(), nullptr);
    EXPECT_EQ(Fingerprint(area), endPicture);
}

// ---- Texts ------------------------------------------------------------------------------------------------

// What the intro's message line says over each game's picture, spelled as the game's name is.
TEST_F(Newcomer, TheIntroMessagesAreSpelledRight) {
    auto* intro = dynamic_cast<IntroScreen*>(Game().CurrentScreen());
    ASSERT_NE(intro, nullptr);
    int classic = 0;
    for (int i = 0; i < static_cast<int>(Variations().size()); ++i) {
        const std::string shown = intro->Picture(i).Message();
        SCOPED_TRACE(shown);
        for (const char* wrong : {"MAJONGG", "SOLVEABLE"}) EXPECT_EQ(shown.find(wrong), std::string::npos);
        classic += shown.find("CLASSIC SOLITAIRE MAHJONGG") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(classic, 3);
}

// A description that says where its lines break has each line fit the message line whole, so the
// break it asks for is the only one.
TEST_F(Newcomer, TheIntroDescriptionsBreakWhereTheySay) {
    auto* intro = dynamic_cast<IntroScreen*>(Game().CurrentScreen());
    ASSERT_NE(intro, nullptr);
    LuMonoFont& font = Game().Resources().BlackFont();
    const CRect& line = Game().Messages().Rect();
    int broken = 0;
    for (int i = 0; i < static_cast<int>(Variations().size()); ++i) {
        const std::string shown = intro->Picture(i).Message();
        if (shown.find('\n') == std::string::npos) continue;
        ++broken;
        std::istringstream parts(shown);
        int lines = 0;
        for (std::string text; std::getline(parts, text, '\n');) {
            // Drawn as WrapText draws a line: each word with a space in front.
            const std::string part = std::string(" ").append(text);
            SCOPED_TRACE(part);
            EXPECT_EQ(part.find("  "), std::string::npos) << "no spacing beside the break";
            // The line is drawn 2 pixels right of the rectangle's left edge.
            EXPECT_LE(static_cast<int>(font.CalcWidth(part.c_str())), line.Width() - 2);
            ++lines;
        }
        EXPECT_LT(lines * font.GlyphHeight(), line.Height()) << shown;
    }
    EXPECT_EQ(broken, 2) << "the easy match game's and the puzzles'";
}

}  // namespace
}  // namespace e2e
