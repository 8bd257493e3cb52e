// Numbered deals through the real game: the status line names the deal, "Play deal number" (n) deals
// a chosen number and refuses a bad one with a message while the game goes on, a number gives the
// same board twice in one run and after the program starts again (as --deal starts it), and "Replay
// this deal" (r) after a won game deals the won board again, which counts as a game but earns no
// best time. Saved games keep the number beside their description.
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
#include "kernel/Dialog.h"
#include "variations/StatisticsScreen.h"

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
