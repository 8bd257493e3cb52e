// Numbered deals through the real game: the status line names the deal, "Play deal number" (n) deals
// a chosen number and refuses a bad one with a message while the game goes on, a number gives the
// same board twice in one run and after the program starts again (as --deal starts it), and "Replay
// this deal" (r) after a won game deals the won board again, which counts as a game but earns no
// best time. Saved games keep the number beside their description. The options screen opened from a
// game offers both actions as buttons; from the intro it offers neither, over a puzzle (a board with no
// number) no replay.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <string>
#include <vector>

#include "GameSession.h"
#include "SmallDialogs.h"
#include "board/Dealer.h"
#include "common/Files.h"
#include "common/Inifile.h"
#include "kernel/ButtonList.h"
#include "kernel/Dialog.h"
#include "variations/OptionsScreen.h"
#include "variations/PuzzleSelectionScreen.h"
#include "variations/StatisticsScreen.h"
#include "variations/Variations.h"

namespace e2e {
namespace {

constexpr int kEasyChoice = 3;
// The first faces deal 123456789 gives a 144-tile layout (the board tests pin the whole board).
const std::vector<int> kDeal123456789 = {23, 31, 19, 11, 0, 0, 20, 30, 2, 12, 33, 14};

class Deals : public GameSession {
protected:
    bool StartsInSetUp() const override { return startInSetUp_; }
    bool startInSetUp_ = true;

    std::vector<int> Faces() {
        std::vector<int> faces;
        for (int i = 0; i < Board().Count(); ++i) faces.push_back(Board().Tile(i).face);
        return faces;
    }
    uint32_t Number() { return Game().Game().Dealer().Number(); }

    // Answers the next "Play Deal Number" question with `text`; a message that follows is kept in
    // `message_` and closed with OK.
    void AnswerDealQuestion(const std::string& text) {
        message_.clear();
        MIVOR::detail::SetDialogDriver([this, text](LuDirectXDialog& dialog) {
            if (auto* field = qobject_cast<QLineEdit*>(dialog.GetDlgItem(LuQuestionDlg::kFieldId))) {
                questions_.push_back(dialog.windowTitle().toStdString());
                field->setText(QString::fromStdString(text));
            } else if (auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(MessageDlg::kTextId))) {
                message_ = label->text().toStdString();
            }
            dialog.EndDialog(LuDirectXDialog::IDOK);
        });
    }
    void PlayDeal(const std::string& text) {
        AnswerDealQuestion(text);
        Type('n');
        Run(300);
    }
    // Clears the board with one last pair and waits for the game to be over.
    void WinWithOnePair() {
        const std::vector<int> far = FarApart(2);
        Leave({{far[0], 5}, {far[1], 5}});
        ClickPair(far[0], far[1]);
        Run(300);
    }

    OptionsScreen& Options() { return *dynamic_cast<OptionsScreen*>(Game().Screen(kStateOptions)); }
    void OpenOptionsFromGame() {
        Press(Game().Main().Button(MainScreen::kOptions));
        ASSERT_EQ(Game().CurrentState(), kStateOptions);
    }

    std::string message_;
    std::vector<std::string> questions_;
};

TEST_F(Deals, AChosenNumberGivesTheSameBoardInOneRunAndAfterARestart) {
    ChooseGame(kEasyChoice);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    // A random deal has its number too.
    const uint32_t first = Number();
    EXPECT_GE(first, BOARD::kFirstDealNumber);
    EXPECT_LE(first, BOARD::kLastDealNumber);
    EXPECT_NE(Trace().find("Deal " + std::to_string(first)), std::string::npos);

    PlayDeal("123456789");
    EXPECT_EQ(questions_, std::vector<std::string>{"Play Deal Number"});
    EXPECT_EQ(message_, "");
    ASSERT_EQ(Number(), 123456789u);
    const std::vector<int> dealt = Faces();
    ASSERT_EQ(dealt.size(), 144u);
    EXPECT_EQ(std::vector<int>(dealt.begin(), dealt.begin() + 12), kDeal123456789);
    Screenshot("deal-123456789");

    // Another board in between, then the number again.
    PlayDeal("77");
    EXPECT_NE(Faces(), dealt);
    PlayDeal("123456789");
    EXPECT_EQ(Faces(), dealt);

    // The program again, started as --deal=123456789 starts it, with another seed.
    TearDown();
    setenv("SORVALY_SEED", "999", 1);
    startInSetUp_ = false;
    SetUp();
    Start([](Roviz& game) { game.SetStartDeal(123456789); });
    ChooseGame(kEasyChoice);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    EXPECT_EQ(Number(), 123456789u);
    EXPECT_EQ(Faces(), dealt);
    // Only the first game: Restart draws a number of its own.
    Press(Game().Main().Button(MainScreen::kRestart));
    EXPECT_NE(Number(), 123456789u);
    EXPECT_NE(Number(), 0u);
    setenv("SORVALY_SEED", "4242", 1);
}

TEST_F(Deals, ABadNumberIsRefusedWithAMessageAndTheGameGoesOn) {
    ChooseGame(kEasyChoice);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    Run(3000);
    const uint32_t number = Number();
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "\"abc\" is not a deal number: a deal number is a whole number from 1 to 999999999."},
        {"-5", "\"-5\" is not a deal number: a deal number is a whole number from 1 to 999999999."},
        {"1000000000", "There is no deal 1000000000: a deal number is a whole number from 1 to 999999999."},
        {"0", "There is no deal 0: a deal number is a whole number from 1 to 999999999."},
        {"", "No deal number given: a deal number is a whole number from 1 to 999999999."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::vector<int> faces = Faces();
        const uint32_t seconds = Game().Play().Clock().Seconds();
        PlayDeal(c.typed);
        EXPECT_EQ(message_, c.message);
        EXPECT_EQ(Game().CurrentState(), kStateMahjonggEasy);
        EXPECT_EQ(Number(), number);
        EXPECT_EQ(Faces(), faces);
        // The same game: its clock was not reset and still runs.
        Run(1500);
        EXPECT_GT(Game().Play().Clock().Seconds(), seconds);
    }
}

TEST_F(Deals, ReplayAfterAWonGameDealsTheWonBoardAgainWithoutABestTime) {
    ChooseGame(kEasyChoice);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    const uint32_t number = Number();
    const std::vector<int> dealt = Faces();
    WinWithOnePair();
    ASSERT_TRUE(Game().Board().BoardCleared());
    // The won random deal earns a best time: the statistics ask for a name; back to the won game.
    ASSERT_TRUE(RunUntil([&] { return Game().CurrentState() == kStateStatistics; }, 2000));
    for (char c : std::string("Ada\r")) Type(c);
    Run(300);
    auto* stats = dynamic_cast<StatisticsScreen*>(Game().Screen(kStateStatistics));
    ASSERT_NE(stats, nullptr);
    Press(stats->ReturnButton());
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    ASSERT_TRUE(Game().Play().GameOver());

    Type('r');
    Run(300);
    EXPECT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    EXPECT_FALSE(Game().Play().GameOver());
    EXPECT_EQ(Number(), number);
    EXPECT_EQ(Faces(), dealt);
    EXPECT_EQ(Game().Play().Clock().Seconds(), 0u);
    Screenshot("deal-replayed");

    // Won again, faster: counted, but the statistics do not open for a name.
    WinWithOnePair();
    ASSERT_TRUE(Game().Board().BoardCleared());
    EXPECT_FALSE(RunUntil([&] { return Game().CurrentState() == kStateStatistics; }, 1500));
    const std::string path = COMMON::UserDir() + "Statistics/MAHJONGG_EASY.dat";
    std::string file;
    ASSERT_TRUE(COMMON::ReadFile(path, file));
    EXPECT_NE(file.find("Wins=2"), std::string::npos) << file;
    EXPECT_EQ(file.find("HIGHSCORE1="), std::string::npos) << file;
}

TEST_F(Deals, TheOptionsOverAGameReplayTheDealOrDealAChosenNumber) {
    ChooseGame(kEasyChoice);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    const uint32_t number = Number();
    const std::vector<int> dealt = Faces();
    ASSERT_TRUE(Game().Play().Hint());
    ASSERT_TRUE(ClickHintedPair());
    Run(3000);
    ASSERT_EQ(Board().RemainingTiles(), 142);
    ASSERT_GT(Game().Play().Clock().Seconds(), 0u);

    OpenOptionsFromGame();
    // Both buttons say on the message line what they do.
    const std::pair<MessageButton*, const char*> hovers[] = {
        {&Options().ReplayDealButton(), "REPLAY THIS DEAL FROM THE START"},
        {&Options().DealNumberButton(), "PLAY A DEAL CHOSEN BY ITS NUMBER"},
    };
    for (const auto& [button, text] : hovers) {
        ASSERT_TRUE(button->IsButtonRegistered()) << text;
        const CPoint c = button->ScreenRect().CenterPoint();
        MovePointer(c.x, c.y);
        Run(50);
        EXPECT_EQ(Game().Messages().Text(), LuString(text));
    }
    Screenshot("options-deals");

    // Replay: the same board whole again, in the game, the clock from zero and running.
    Press(Options().ReplayDealButton());
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    EXPECT_EQ(Number(), number);
    EXPECT_EQ(Faces(), dealt);
    EXPECT_EQ(Board().RemainingTiles(), 144);
    EXPECT_EQ(Game().Play().Clock().Seconds(), 0u);
    Run(1500);
    EXPECT_GT(Game().Play().Clock().Seconds(), 0u);

    // Play deal number: the question the key asks, and the chosen board in the game.
    OpenOptionsFromGame();
    AnswerDealQuestion("123456789");
    Press(Options().DealNumberButton());
    Run(300);
    EXPECT_EQ(questions_, std::vector<std::string>{"Play Deal Number"});
    EXPECT_EQ(message_, "");
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    EXPECT_EQ(Number(), 123456789u);
    const std::vector<int> chosen = Faces();
    ASSERT_GE(chosen.size(), kDeal123456789.size());
    EXPECT_EQ(std::vector<int>(chosen.begin(), chosen.begin() + 12), kDeal123456789);

    // A refused number leaves the game on screen, with its board, running.
    OpenOptionsFromGame();
    AnswerDealQuestion("abc");
    Press(Options().DealNumberButton());
    Run(300);
    EXPECT_NE(message_, "");
    EXPECT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    EXPECT_EQ(Number(), 123456789u);
    EXPECT_EQ(Faces(), chosen);
}

TEST_F(Deals, TheOptionsOfferTheDealButtonsOnlyOverAGameReplayOnlyWithANumber) {
    struct Case {
        const char* from;
        bool replay;
        bool dealNumber;
    };
    const auto offered = [this](const Case& c) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(Options().ReplayDealButton().IsButtonRegistered(), c.replay);
        EXPECT_EQ(Options().DealNumberButton().IsButtonRegistered(), c.dealNumber);
        // The other buttons stay.
        EXPECT_TRUE(Options().BackButton().IsButtonRegistered());
        EXPECT_TRUE(Options().LayoutButton().IsButtonRegistered());
    };

    // From the intro, through its Options button.
    ASSERT_EQ(Game().CurrentState(), kStateIntro);
    LuButton* introOptions = nullptr;
    for (LuButton* button : MIVOR::detail::Buttons()) {
        if (button->GetName() == "EDIT GAME OPTIONS") introOptions = button;
    }
    ASSERT_NE(introOptions, nullptr);
    Press(*introOptions);
    ASSERT_EQ(Game().CurrentState(), kStateOptions);
    ASSERT_EQ(Options().ReturnState(), kStateIntro);
    offered({"intro", false, false});
    Press(Options().BackButton());
    ASSERT_EQ(Game().CurrentState(), kStateIntro);

    // Over a puzzle: its board comes from the series' file and has no number.
    const auto variations = Variations();
    for (size_t i = 0; i < variations.size(); ++i) {
        if (variations[i].type == BOARD::GameType::PuzzleGame) ChooseGame(static_cast<int>(i));
    }
    ASSERT_EQ(Game().CurrentState(), kStatePuzzleSelection);
    auto& series = *dynamic_cast<PuzzleSelectionScreen*>(Game().Screen(kStatePuzzleSelection));
    const CPoint first = series.Choice(0).ScreenRect().CenterPoint();
    Click(first.x, first.y);
    Press(series.PlayButton());
    ASSERT_EQ(Game().CurrentState(), kStatePuzzleGame);
    ASSERT_EQ(Number(), 0u);
    OpenOptionsFromGame();
    offered({"puzzle", false, true});

    // A number chosen over a puzzle deals the puzzle's own board again and does not wait for the next
    // game dealt at random.
    Press(Options().BackButton());
    ASSERT_EQ(Game().CurrentState(), kStatePuzzleGame);
    PlayDeal("77");
    ASSERT_EQ(Game().CurrentState(), kStatePuzzleGame);
    EXPECT_EQ(Number(), 0u);
    Press(Game().Main().Button(MainScreen::kEndGame));
    Type(27);
    ASSERT_EQ(Game().CurrentState(), kStateIntro);
    ChooseGame(3);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    EXPECT_NE(Number(), 77u);
}

TEST_F(Deals, ASavedGameKeepsItsNumberAndAnOldIndexGivesNone) {
    ChooseGame(kEasyChoice);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    PlayDeal("4242");
    ASSERT_TRUE(Game().Saves().SaveGame());
    const std::string index = COMMON::UserDir() + "Saved Games/positions.ini";
    LuInifile ini;
    ASSERT_TRUE(ini.Load(index));
    const SECTION& section = ini.GetSection("MAHJONGG_EASY");
    EXPECT_EQ(section.Get("Deal0"), "4242");
    const LuString description = section.Get("0");

    PlayDeal("5");
    ASSERT_TRUE(Game().Saves().LoadGame(description));
    EXPECT_EQ(Number(), 4242u);
    // An index written before deals had numbers, read by the program started again: the game loads
    // and shows none.
    ini.GetOrAddSection("MAHJONGG_EASY").Remove("Deal0");
    ASSERT_TRUE(ini.Save());
    TearDown();
    SetUp();
    ChooseGame(kEasyChoice);
    ASSERT_NE(Number(), 0u);
    ASSERT_TRUE(Game().Saves().LoadGame(description));
    EXPECT_EQ(Number(), 0u);
}

}  // namespace
}  // namespace e2e
