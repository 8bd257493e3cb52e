// Statistics: counting games and their running averages, the best-times table (who qualifies, order,
// ties, the marked row), the summary texts, and the files behind them.
#include "board/Statistics.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/GameType.h"
#include "common/Files.h"

namespace BOARD {
namespace {

using TESTING::RecordingHost;

namespace fs = std::filesystem;

constexpr int32_t kEasy = static_cast<int32_t>(GameType::MahjonggEasy);
constexpr int32_t kTime = static_cast<int32_t>(GameType::TimeChallenge);
constexpr int32_t kPuzzle = static_cast<int32_t>(GameType::PuzzleGame);

// Builds a kind from only the type, title, difficulty and puzzle number; any other field keeps the
// value a default GAME_KIND has, so tests that need one, like wildcard, set it afterwards.
GAME_KIND Kind(int32_t type, const char* title, int32_t difficulty = 0, int32_t puzzle = 0) {
    GAME_KIND kind;
    kind.type = type;
    kind.title = title;
    kind.difficulty = difficulty;
    kind.puzzle = puzzle;
    return kind;
}

// Every test reads the results back from disk through fresh LuInifile objects rather than asking
// stats, so what is checked is what GameStatistics actually saved; host records the messages shown
// and the trace lines written.
class StatisticsTest : public ::testing::Test {
protected:
    // Removing the whole folder first means no file from an earlier test changes the counts,
    // averages or best-time tables seen here.
    StatisticsTest() { fs::remove_all(Folder()); }

    static std::string Folder() { return COMMON::UserDir() + "Statistics"; }
    // Each game type has its own file, for example FileOf("MAHJONGG_EASY") is the Statistics
    // folder plus "/MAHJONGG_EASY.dat".
    static std::string FileOf(const char* type) { return Folder() + "/" + type + ".dat"; }
    // A new LuInifile is opened on every call, so two calls in a row can see different contents
    // once stats has saved in between.
    static SECTION Section(const char* type, const LuString& name) {
        return LuInifile(FileOf(type)).GetSection(name);
    }
    // Writes best-time rows into the kind's section on disk, rank 0 first.
    static void WriteTable(const char* type, const LuString& section, const std::vector<std::string>& rows) {
        // The constructor removed the folder, so it is made again before the file is saved into
        // it.
        fs::create_directories(Folder());
        LuInifile file(FileOf(type));
        for (size_t i = 0; i < rows.size(); ++i) {
            // Keys run HIGHSCORE0, HIGHSCORE1 and so on with no gap, the order GameStatistics
            // reads them in.
            file.PutValue(section, LuString::format("HIGHSCORE%zu", i), rows[i]);
        }
        // A failed save ends only this helper; the calling test goes on and fails on what it
        // reads.
        ASSERT_TRUE(file.Save());
    }
    static std::vector<std::string> Table(const char* type, const LuString& section) {
        std::vector<std::string> rows;
        const SECTION s = Section(type, section);
        // Reads keys 0 to 7 and skips any that are missing, so rows left beyond a gap would show
        // up here if they were still in slots below 8.
        for (int i = 0; i < 8; ++i) {
            const LuString key = LuString::format("HIGHSCORE%d", i);
            if (s.Has(key)) rows.push_back(s.Get(key));
        }
        return rows;
    }

    RecordingHost host;
    GameStatistics stats{host};
};

TEST_F(StatisticsTest, FinishedGamesCountAndKeepRunningAveragesInSinglePrecision) {
    const GAME_KIND turtle = Kind(kEasy, "Turtle");
    ASSERT_TRUE(stats.RecordGame(turtle, true, 125));
    SECTION s = Section("MAHJONGG_EASY", "Turtle");
    EXPECT_EQ(s.Get("Wins"), "1");
    EXPECT_EQ(s.Get("Lost"), "0");
    EXPECT_EQ(s.Get("AverageScoreWins"), "125.000000");

    ASSERT_TRUE(stats.RecordGame(turtle, false, 300));
    ASSERT_TRUE(stats.RecordGame(turtle, true, 100));
    ASSERT_TRUE(stats.RecordGame(turtle, true, 101));
    s = Section("MAHJONGG_EASY", "Turtle");
    EXPECT_EQ(s.Get("Wins"), "3");
    EXPECT_EQ(s.Get("Lost"), "1");
    EXPECT_EQ(s.Get("AverageScoreLost"), "300.000000");
    // Traced as a running mean: 125 alone, then (125 + 100) / 2 = 112.5, then (112.5 * 2 + 101) /
    // 3, which is 326 / 3.
    EXPECT_EQ(s.Get("AverageScoreWins"), "108.666664");  // 326 / 3 in single precision
    EXPECT_TRUE(host.messages.empty());

    // Another layout is another section; another type another file.
    ASSERT_TRUE(stats.RecordGame(Kind(kEasy, "Fortress"), false, 10));
    // Difficulty 2 in a time challenge puts this win in the TIME_CHALLENGE file under "HARD -
    // Turtle", apart from the easy game's Turtle section.
    ASSERT_TRUE(stats.RecordGame(Kind(kTime, "Turtle", 2), true, 40));
    EXPECT_EQ(Section("MAHJONGG_EASY", "Fortress").Get("Lost"), "1");
    EXPECT_EQ(Section("MAHJONGG_EASY", "Turtle").Get("Wins"), "3");
    EXPECT_EQ(Section("TIME_CHALLENGE", "HARD - Turtle").Get("AverageScoreWins"), "40.000000");
}

TEST_F(StatisticsTest, UnreadableAveragesAreRepairedToZero) {
    fs::create_directories(Folder());
    LuInifile file(FileOf("MAHJONGG_EASY"));
    file.PutValue("Turtle", "Wins", "4");
    file.PutValue("Turtle", "Lost", "1");
    file.PutValue("Turtle", "AverageScoreWins", "nan");
    file.PutValue("Turtle", "AverageScoreLost", "12.5 seconds");  // reads as 12.5, as "%f" would
    ASSERT_TRUE(file.Save());

    ASSERT_TRUE(stats.RecordGame(Kind(kEasy, "Turtle"), false, 50));
    const SECTION s = Section("MAHJONGG_EASY", "Turtle");
    // The unreadable average is written back as a plain "0", without decimals, even though this
    // call only counted a loss.
    EXPECT_EQ(s.Get("AverageScoreWins"), "0");
    // The old loss average read as 12.5 over one loss; with the new 50 it becomes (12.5 * 1 + 50)
    // / 2 = 31.25.
    EXPECT_EQ(s.Get("AverageScoreLost"), "31.250000");
    EXPECT_EQ(s.Get("Lost"), "2");

    ASSERT_TRUE(stats.RecordGame(Kind(kEasy, "Turtle"), true, 50));
    // Four earlier wins now average 0, so one win of 50 gives (0 * 4 + 50) / 5 = 10.
    EXPECT_EQ(Section("MAHJONGG_EASY", "Turtle").Get("AverageScoreWins"), "10.000000");  // the old one counts 0
}

TEST(StatisticsKinds, SectionNamesFollowTypeDifficultyAndPuzzle) {
    struct Case {
        GAME_KIND kind;
        const char* section;
    };
    // Only time challenges and puzzle games add a prefix; a difficulty outside 0 to 2, here -1,
    // still names HARD, and puzzle numbers appear as given, starting at PUZZLE0.
    const Case cases[] = {
        {Kind(kEasy, "Turtle"), "Turtle"},
        {Kind(static_cast<int32_t>(GameType::Spares), "Bridge", 2, 3), "Bridge"},
        {Kind(kTime, "Turtle", 0), "EASY - Turtle"},
        {Kind(kTime, "Turtle", 1), "MEDIUM - Turtle"},
        {Kind(kTime, "Turtle", 2), "HARD - Turtle"},
        {Kind(kTime, "Turtle", -1), "HARD - Turtle"},
        {Kind(kPuzzle, "Turtle", 0, 0), "PUZZLE0 - Turtle"},
        {Kind(kPuzzle, "Turtle", 0, 11), "PUZZLE11 - Turtle"},
        {Kind(kEasy, ""), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(KindSectionName(c.kind), c.section) << c.section;
}

TEST_F(StatisticsTest, OnlyAClearedBoardThatBeatsTheEighthEntryQualifies) {
    const std::vector<std::string> eight = {"A,100", "B,200", "C,300", "D,400", "E,500", "F,600", "G,700", "H,800"};
    const std::vector<std::string> eightLeft = {"A,800", "B,700", "C,600", "D,500",
                                                "E,400", "F,300", "G,200", "H,100"};
    struct Case {
        const char* what;
        int32_t type;
        std::vector<std::string> table;
        bool over, cleared;
        uint32_t score;
        bool qualifies;
    };
    // A result qualifies only when the game is over and the board is cleared; with fewer than
    // eight rows any score gets in; a tie with the eighth row never does; in a time challenge the
    // score is time left, so bigger is better.
    const Case cases[] = {
        {"a loss", kEasy, {}, true, false, 1, false},
        {"a cleared board before game over", kEasy, {}, false, true, 1, false},
        {"a free row", kEasy, {"A,10", "B,20"}, true, true, 9999, true},
        {"a tie with the eighth", kEasy, eight, true, true, 800, false},
        {"one second better than the eighth", kEasy, eight, true, true, 799, true},
        {"worse than the eighth", kEasy, eight, true, true, 801, false},
        {"an unsorted table is sorted first", kEasy, {"H,800", "A,100", "B,200", "C,300", "D,400", "E,500",
                                                      "F,600", "G,700"}, true, true, 750, true},
        {"time left: a tie with the eighth", kTime, eightLeft, true, true, 100, false},
        {"time left: more than the eighth", kTime, eightLeft, true, true, 101, true},
        {"time left: less than the eighth", kTime, eightLeft, true, true, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder and a fresh GameStatistics per case, so the table just written is the one
        // read and no file kept from an earlier case is used.
        fs::remove_all(Folder());
        GameStatistics fresh(host);
        const GAME_KIND kind = Kind(c.type, "Turtle");
        // The file and section come from the same GameTypeName and KindSectionName calls that
        // GameStatistics uses to find them.
        WriteTable(GameTypeName(c.type, false), KindSectionName(kind), c.table);
        EXPECT_EQ(fresh.QualifiesForBestTimes(kind, c.over, c.cleared, c.score), c.qualifies);
        // TakeQualification hands back what the last check decided and clears it, so a second call
        // returns false.
        EXPECT_EQ(fresh.TakeQualification(), c.qualifies);
        EXPECT_FALSE(fresh.TakeQualification());  // the statistics screen takes it once
    }
}

TEST_F(StatisticsTest, ABetterNinthResultDropsTheOldEighthAndIsMarked) {
    const GAME_KIND turtle = Kind(kEasy, "Turtle");
    WriteTable("MAHJONGG_EASY", "Turtle", {"A,100", "B,200", "C,300", "D,400", "E,500", "F,600", "G,700", "H,800"});
    ASSERT_TRUE(stats.QualifiesForBestTimes(turtle, true, true, 250));
    // 250 falls between B,200 and C,300, so it lands at index 2 and H,800 drops off the end of the
    // eight.
    EXPECT_EQ(stats.AddBestTime(turtle, "NEW"), 2);
    EXPECT_EQ(Table("MAHJONGG_EASY", "Turtle"),
              (std::vector<std::string>{"A,100", "B,200", "NEW,250", "C,300", "D,400", "E,500", "F,600", "G,700"}));
    const LIST<LuString> rows = stats.Rows(turtle);
    ASSERT_EQ(rows.Count(), 8);
    // Rows shows the name, tabs, then the score as hours, minutes and seconds: 250 seconds is 4 *
    // 60 + 10, so 00:04:10.
    EXPECT_EQ(rows[2], "NEW\t\t\t\t\t\t\t00:04:10");
}

TEST_F(StatisticsTest, EqualScoresKeepTheOlderEntryAhead) {
    const GAME_KIND turtle = Kind(kEasy, "Turtle");
    WriteTable("MAHJONGG_EASY", "Turtle", {"ANN,300", "BOB,300", "CY,400"});
    ASSERT_TRUE(stats.QualifiesForBestTimes(turtle, true, true, 300));
    // DEE ties ANN and BOB at 300 and goes after both, at index 2, ahead of CY,400.
    EXPECT_EQ(stats.AddBestTime(turtle, "DEE"), 2);
    EXPECT_EQ(Table("MAHJONGG_EASY", "Turtle"),
              (std::vector<std::string>{"ANN,300", "BOB,300", "DEE,300", "CY,400"}));
    // The mark goes to the first row with the name and the score: an older equal entry wins it.
    ASSERT_TRUE(stats.QualifiesForBestTimes(turtle, true, true, 300));
    // The new ANN,300 is stored after DEE at index 3, yet the returned row is 0, the older
    // ANN,300.
    EXPECT_EQ(stats.AddBestTime(turtle, "ANN"), 0);
    EXPECT_EQ(Table("MAHJONGG_EASY", "Turtle")[3], "ANN,300");
}

TEST_F(StatisticsTest, TimeChallengeOrdersByMostTimeLeft) {
    const GAME_KIND easy = Kind(kTime, "Turtle", 0);
    // Traced: 300 starts the table at row 0; 500 goes ahead of it at row 0; 100 goes last at row 2
    // of 500, 300, 100; 400 goes between 500 and 300 at row 1.
    const int expectedRows[] = {0, 0, 2, 1};
    const uint32_t scores[] = {300, 500, 100, 400};
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(stats.QualifiesForBestTimes(easy, true, true, scores[k]));
        EXPECT_EQ(stats.AddBestTime(easy, LuString::format("P%d", k)), expectedRows[k]);
    }
    EXPECT_EQ(Table("TIME_CHALLENGE", "EASY - Turtle"),
              (std::vector<std::string>{"P1,500", "P3,400", "P0,300", "P2,100"}));
}

TEST_F(StatisticsTest, DamagedRowsAreLeftOutAndDoNotComeBack) {
    fs::create_directories(Folder());
    LuInifile file(FileOf("MAHJONGG_EASY"));
    file.PutValue("Turtle", "HIGHSCORE0", "ANN,100");
    file.PutValue("Turtle", "HIGHSCORE1", "no comma here");
    file.PutValue("Turtle", "HIGHSCORE2", "BOB,-5");
    file.PutValue("Turtle", "HIGHSCORE3", "CY,200");
    file.PutValue("Turtle", "HIGHSCORE5", "STALE,1");  // after a gap: not part of the table
    ASSERT_TRUE(file.Save());
    const GAME_KIND turtle = Kind(kEasy, "Turtle");
    // Only ANN,100 and CY,200 count: one row has no comma, one a negative score, and HIGHSCORE5
    // follows the missing HIGHSCORE4.
    EXPECT_EQ(stats.Rows(turtle).Count(), 2);

    ASSERT_TRUE(stats.QualifiesForBestTimes(turtle, true, true, 150));
    // The comma becomes a space, which with the space already after it gives two; 150 sits between
    // 100 and 200, so row 1.
    EXPECT_EQ(stats.AddBestTime(turtle, "O'NEIL, JR"), 1);  // a comma in the name cannot split the row
    // The table is written back with only the good rows, so neither the damaged rows nor STALE,1
    // are in slots 0 to 7 any more.
    EXPECT_EQ(Table("MAHJONGG_EASY", "Turtle"), (std::vector<std::string>{"ANN,100", "O'NEIL  JR,150", "CY,200"}));
    EXPECT_TRUE(std::any_of(host.traces.begin(), host.traces.end(), [](const LuString& t) {
        return t.find("2 damaged best-time rows") != LuString::npos;
    }));
}

TEST_F(StatisticsTest, SummariesForEachKindAreInUpperCase) {
    const GAME_KIND turtle = Kind(kEasy, "Turtle");
    EXPECT_EQ(stats.Summary(turtle, "Unlimited"),
              "GAME TYPE:\t\t\t\t\tUNLIMITED\nLAYOUT:\t\t\t\t\tTURTLE\nWINS/LOSSES:\t\t\t\t\t0 / 0 - N/A\n"
              "AVERAGE TIMES W/L:\t\t\t\t\t00:00:00 / 00:00:00\n\nBEST WIN TIMES:\n");
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as 01:02:05 below; one win of three
    // games gives 33%.
    stats.RecordGame(turtle, true, 3725);
    stats.RecordGame(turtle, false, 59);
    stats.RecordGame(turtle, false, 60);  // average 59.5 rounds to a minute
    EXPECT_EQ(stats.Summary(turtle, "Unlimited"),
              "GAME TYPE:\t\t\t\t\tUNLIMITED\nLAYOUT:\t\t\t\t\tTURTLE\nWINS/LOSSES:\t\t\t\t\t1 / 2 - 33%\n"
              "AVERAGE TIMES W/L:\t\t\t\t\t01:02:05 / 00:01:00\n\nBEST WIN TIMES:\n");

    const GAME_KIND timed = Kind(kTime, "Classic", 0);
    EXPECT_EQ(stats.Summary(timed, ""),
              "GAME TYPE:\t\t\t\t\tTIME CHALLENGE\nLAYOUT/DIFFICULTY:\t\t\t\t\tCLASSIC/EASY\n"
              "WINS/LOSSES:\t\t\t\t\t0 / 0 - N/A\nAVERAGE TIME LEFT:\t\t\t\t\tN/A\n\nBEST REMAINING TIMES:\n");
    // The shown time left is 00:01:30, the 90 seconds of the win; the loss with 0 left does not
    // pull it down.
    stats.RecordGame(timed, true, 90);
    stats.RecordGame(timed, false, 0);
    EXPECT_EQ(stats.Summary(timed, ""),
              "GAME TYPE:\t\t\t\t\tTIME CHALLENGE\nLAYOUT/DIFFICULTY:\t\t\t\t\tCLASSIC/EASY\n"
              "WINS/LOSSES:\t\t\t\t\t1 / 1 - 50%\nAVERAGE TIME LEFT:\t\t\t\t\t00:01:30\n\nBEST REMAINING TIMES:\n");

    // Puzzle number 4 is shown as 5, counting from one; an unsolved puzzle reads NO until a win is
    // recorded.
    const GAME_KIND puzzle = Kind(kPuzzle, "Turtle Bay", 0, 4);
    EXPECT_EQ(stats.Summary(puzzle, ""),
              "GAME TYPE:\t\t\t\t\tPUZZLE GAME\nLAYOUT:\t\t\t\t\tTURTLE BAY\nPUZZLE:\t\t\t\t\t5\n"
              "SOLVED:\t\t\t\t\tNO\n\nBEST TIMES:\n");
    stats.RecordGame(puzzle, true, 10);
    EXPECT_NE(stats.Summary(puzzle, "").find("SOLVED:\t\t\t\t\tYES\n"), LuString::npos);

    GAME_KIND wild = Kind(static_cast<int32_t>(GameType::Tool), "Turtle");
    wild.wildcard = true;
    // "GAME TYPE:" is 10 characters, five tabs make 15, and "WILDCARD" brings it to 23, so only
    // the type line is compared.
    EXPECT_EQ(stats.Summary(wild, "").substr(0, 23), "GAME TYPE:\t\t\t\t\tWILDCARD");
    // A name given names the game; the figures stay in the type's file.
    stats.RecordGame(wild, true, 10);
    EXPECT_EQ(stats.Summary(wild, "Wild cards").substr(0, 25), "GAME TYPE:\t\t\t\t\tWILD CARDS");
    EXPECT_TRUE(COMMON::exists(stats.FilePath(wild)));
    // The wildcard flag, not the Tool type, picks the file, so it is WILDCARD.dat.
    EXPECT_EQ(COMMON::ExtractFileNameAndExt(stats.FilePath(wild)), "WILDCARD.dat");
}

TEST_F(StatisticsTest, ALossTakenBackLeavesTheSectionAsItWasAndOnlyTheLastLossCanBe) {
    const GAME_KIND turtle = Kind(kEasy, "Turtle");
    // Reads the whole file as text so a withdrawn loss can be checked byte for byte against the
    // file before it.
    auto file = [] {
        std::string text;
        EXPECT_TRUE(COMMON::ReadFile(FileOf("MAHJONGG_EASY"), text));
        return text;
    };
    // The first loss of a section: no losses and no average again.
    ASSERT_TRUE(stats.RecordGame(turtle, true, 90));
    ASSERT_TRUE(stats.RecordGame(turtle, false, 31));
    ASSERT_TRUE(stats.WithdrawLoss(turtle));
    EXPECT_EQ(Section("MAHJONGG_EASY", "Turtle").Get("Lost"), "0");
    EXPECT_EQ(Section("MAHJONGG_EASY", "Turtle").Get("AverageScoreLost"), "0");
    // The withdrawn loss is no longer the last thing counted, so a second withdrawal is refused.
    EXPECT_FALSE(stats.WithdrawLoss(turtle)) << "a loss is taken back once";

    // With losses before it, their count and average come back to the digit (a running mean in single
    // precision would not undo exactly).
    ASSERT_TRUE(stats.RecordGame(turtle, false, 100));
    ASSERT_TRUE(stats.RecordGame(turtle, false, 201));
    ASSERT_TRUE(stats.RecordGame(turtle, false, 333));
    const std::string before = file();
    ASSERT_TRUE(stats.RecordGame(turtle, false, 7));
    ASSERT_NE(file(), before);
    ASSERT_TRUE(stats.WithdrawLoss(turtle));
    EXPECT_EQ(file(), before);

    // Only the last thing counted, and only in its own kind.
    const struct {
        const char* what;
        std::function<void()> between;
        GAME_KIND withdrawn;
    } cases[] = {
        {"a win counted after it", [&] { stats.RecordGame(turtle, true, 50); }, turtle},
        {"a loss of another layout after it", [&] { stats.RecordGame(Kind(kEasy, "Fortress"), false, 5); }, turtle},
        {"another layout asked for", [] {}, Kind(kEasy, "Fortress")},
        {"the statistics cleared", [&] { stats.ClearAllStatistics(); }, turtle},
    };
    // Each case counts a fresh loss, then does something between; the withdrawal must be refused
    // and leave the file exactly as it was after that step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(stats.RecordGame(turtle, false, 60));
        c.between();
        const std::string after = file();
        EXPECT_FALSE(stats.WithdrawLoss(c.withdrawn));
        EXPECT_EQ(file(), after);
    }
}

// Both objects work on the same MAHJONGG_EASY file, and neither loses the other's games when it
// saves.
TEST_F(StatisticsTest, TwoCopiesOfTheGamePlayingAtOnceKeepEachOthersGames) {
    // Each copy has the file open; each records its games in turn.
    RecordingHost otherHost;
    GameStatistics other{otherHost};
    const GAME_KIND turtle = Kind(kEasy, "Turtle");
    ASSERT_TRUE(stats.RecordGame(turtle, true, 100));
    ASSERT_TRUE(other.RecordGame(turtle, false, 50));
    ASSERT_TRUE(stats.RecordGame(turtle, true, 200));
    ASSERT_TRUE(other.RecordGame(turtle, true, 300));
    SECTION s = Section("MAHJONGG_EASY", "Turtle");
    EXPECT_EQ(s.Get("Wins"), "3");
    EXPECT_EQ(s.Get("Lost"), "1");
    // Wins of 100, 200 and 300 from the two copies average 200.
    EXPECT_EQ(s.Get("AverageScoreWins"), "200.000000");
    EXPECT_EQ(stats.Summary(turtle, "Turtle"), other.Summary(turtle, "Turtle"));

    // A loss is taken back only while it is the last thing counted, whichever copy counted after it.
    ASSERT_TRUE(stats.RecordGame(turtle, false, 10));
    ASSERT_TRUE(other.RecordGame(turtle, false, 20));
    // The loss of 10 is followed by the other copy's loss of 20, so it is no longer last and
    // cannot be taken back.
    EXPECT_FALSE(stats.WithdrawLoss(turtle));
    EXPECT_TRUE(other.WithdrawLoss(turtle));
    s = Section("MAHJONGG_EASY", "Turtle");
    EXPECT_EQ(s.Get("Lost"), "2");
    // Only the 10 remains with the earlier 50: two losses averaging (50 + 10) / 2 = 30.
    EXPECT_EQ(s.Get("AverageScoreLost"), "30.000000");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(otherHost.messages.empty());
}

TEST_F(StatisticsTest, ClearingEmptiesTheFileOfEveryTypeAndForgetsTheOpenOne) {
    GAME_KIND wild = Kind(static_cast<int32_t>(GameType::Tool), "Turtle");
    wild.wildcard = true;
    stats.RecordGame(wild, true, 10);
    stats.RecordGame(Kind(kPuzzle, "Turtle"), true, 10);
    stats.RecordGame(Kind(kEasy, "Turtle"), true, 10);  // the file left open

    ASSERT_TRUE(stats.ClearAllStatistics());
    for (const char* name : AllGameTypeNames()) {
        // Starting from a non-empty text shows that the read really replaced it with the empty
        // file.
        std::string contents = "unread";
        EXPECT_TRUE(COMMON::ReadFile(FileOf(name), contents)) << name;
        EXPECT_EQ(contents, "") << name;
    }
    // What the open file held before is gone for good.
    ASSERT_TRUE(stats.RecordGame(Kind(kEasy, "Turtle"), true, 20));
    // Wins is 1 and the average 20, so the earlier win of 10 held by the open file was not written
    // back.
    EXPECT_EQ(Section("MAHJONGG_EASY", "Turtle").Get("Wins"), "1");
    EXPECT_EQ(Section("MAHJONGG_EASY", "Turtle").Get("AverageScoreWins"), "20.000000");
}

TEST_F(StatisticsTest, AFileThatCannotBeReadIsReportedAndNeverWrittenOver) {
    // A directory where the file should be makes the read fail.
    fs::create_directories(FileOf("MAHJONGG_EASY"));  // something unreadable in the file's place
    const GAME_KIND turtle = Kind(kEasy, "Turtle");
    EXPECT_FALSE(stats.RecordGame(turtle, true, 10));
    EXPECT_EQ(host.messages, (std::vector<LuString>{"Error loading statistics from disk"}));
    // The second call fails too, but no second message is shown.
    EXPECT_FALSE(stats.RecordGame(turtle, true, 10));
    EXPECT_EQ(host.messages.size(), 1u);  // told once, when the file was opened
    // The directory is still there, so nothing was written in its place.
    EXPECT_TRUE(fs::is_directory(FileOf("MAHJONGG_EASY")));
    // Other types go on as usual.
    EXPECT_TRUE(stats.RecordGame(Kind(kPuzzle, "Turtle"), true, 10));
}

TEST_F(StatisticsTest, EachNewFileIsTracedWhenOpened) {
    stats.RecordGame(Kind(kEasy, "Turtle"), true, 10);
    // Fortress lies in the same file as the easy Turtle, so it adds no new trace; only the time
    // challenge file does.
    stats.RecordGame(Kind(kEasy, "Fortress"), true, 10);
    stats.RecordGame(Kind(kTime, "Turtle"), true, 10);
    std::vector<std::string> opened;
    for (const LuString& t : host.traces) {
        // rfind from position 0 only matches at the start, so this keeps just the lines that begin
        // with the prefix.
        if (t.rfind("Stats file: ", 0) == 0) opened.push_back(t);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"Stats file: " + FileOf("MAHJONGG_EASY") + "\n",
                                                "Stats file: " + FileOf("TIME_CHALLENGE") + "\n"}));
}

}  // namespace
}  // namespace BOARD
