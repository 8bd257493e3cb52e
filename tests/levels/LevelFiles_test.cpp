// The level map's files: where levels lie, which level is current, the parameters of the top section,
// the scroll limits they set, and level files that make no sense.
#include "LevelFixture.h"

#include "common/Files.h"
#include "kernel/Mivor.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace leveltest {
namespace {

// Reads the whole file into a string so a test can compare the bytes on disk with what it wrote.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using LevelFiles = LevelMapTest;

// The fixture sets the level folder to Root() + "Levels", so each file is that folder, then
// SKILL<skill>, then Level_<level>.map with the level padded to three digits; a number past 999 is
// written in full, so 1000 gives Level_1000.map.
TEST_F(LevelFiles, ALevelIsItsSkillFolderAndThreeDigitNumber) {
    struct Case {
        LEVEL level;
        const char* file;
    };
    const Case cases[] = {
        {{1, 12}, "Levels/SKILL1/Level_012.map"},
        {{2, 7}, "Levels/SKILL2/Level_007.map"},
        {{3, 123}, "Levels/SKILL3/Level_123.map"},
        {{1, 1000}, "Levels/SKILL1/Level_1000.map"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(map_.LevelFile(c.level)), Root() + c.file);
    }

    // The top section (Title=Twelve) holds the level's parameters, so only A, B and C count. A
    // level with no file, or a skill with no folder, reports that it does not exist, and reports
    // zero objects.
    WriteLevel(1, 12, "Title=Twelve\n[A]\nXPos=1\n[B]\n[C]\nPiece=Tile\n");
    EXPECT_TRUE(map_.Exists({1, 12}));
    EXPECT_EQ(map_.NumObjects({1, 12}), 3u) << "every named section counts, the top section does not";
    EXPECT_FALSE(map_.Exists({1, 2}));
    EXPECT_EQ(map_.NumObjects({1, 2}), 0u);
    EXPECT_FALSE(map_.Exists({12, 1}));
}

TEST_F(LevelFiles, TheLevelFolderIsBelowTheDataFolderUnlessAbsolute) {
    // Without Init there is no data folder; an absolute folder stands as given, with its separator.
    map_.SetLevelDir(Root() + "Other");
    // LevelDir() reports the folder with a trailing backslash, while LevelFile() joins its parts
    // with forward slashes.
    EXPECT_EQ(map_.LevelDir(), Root() + "Other\\");
    EXPECT_EQ(std::string(map_.LevelFile({1, 1})), Root() + "Other/SKILL1/Level_001.map");
    // Setting the folder loads nothing, so no level becomes current.
    EXPECT_TRUE(map_.CurrentLevel().IsNone());
}

TEST_F(LevelFiles, InitWaitsForTheKernelApplication) {
    // The kernel runs here, but its application was never started.
    LuLattra map;
    // A fresh LuLattra is used here, not the fixture's map_; Init answers 0 where a started
    // application gives 1.
    EXPECT_EQ(map.Init(Root()), 0);
    EXPECT_TRUE(map.LevelDir().empty()) << "nothing set up";
}

TEST_F(LevelFiles, LoadMakesTheLevelCurrentEvenWhenItsFileIsNew) {
    // Skill 0 and level 0 are both refused, and neither refusal makes a level current.
    EXPECT_FALSE(map_.Load({0, 3}));
    EXPECT_FALSE(map_.Load({1, 0}));
    EXPECT_TRUE(map_.CurrentLevel().IsNone());

    // Load accepts a level with no file and makes the SKILL4 folder, so the Save below has
    // somewhere to write; only after that Save does Exists see the file.
    ASSERT_TRUE(map_.Load({4, 2})) << "a level not written yet opens empty";
    EXPECT_EQ(map_.CurrentLevel(), (LEVEL{4, 2}));
    EXPECT_TRUE(std::filesystem::is_directory(Root() + "Levels/SKILL4")) << "ready to be saved";
    map_.SetParameter("Title", "New");
    ASSERT_TRUE(map_.Inifile().Save());
    EXPECT_TRUE(map_.Exists({4, 2}));

    // The trace shows that a Load runs a Reload and then a full clear.
    EXPECT_TRUE(Traced("LATTRA::Load (4, 2)\n"));
    EXPECT_TRUE(Traced("LATTRA::Reload ()\n"));
    EXPECT_TRUE(Traced("************CLEAR COMPLETE************\n"));
}

TEST_F(LevelFiles, SetCurrLevelOpensWithoutBuildingAndNeedsTheFile) {
    WriteSolid("red.bmp", 4, 4, kRed);
    WriteLevel(1, 1, "[A]\nFilename=red.bmp\n");
    // Unlike Load, SetCurrLevel refuses a level with no file, and the refusal leaves no level
    // current.
    EXPECT_FALSE(map_.SetCurrLevel({1, 9}));
    EXPECT_TRUE(map_.CurrentLevel().IsNone());

    // SetCurrLevel parses the file (the value of A is readable) but builds no objects; the later
    // Reload builds the single object for A.
    ASSERT_TRUE(map_.SetCurrLevel({1, 1}));
    EXPECT_EQ(map_.CurrentLevel(), (LEVEL{1, 1}));
    EXPECT_TRUE(map_.Objects().IsEmpty());
    EXPECT_EQ(map_.Inifile().GetValue("A", "Filename"), "red.bmp");
    map_.Reload();
    EXPECT_EQ(map_.Objects().Count(), 1);
}

TEST_F(LevelFiles, IncrementLevelStopsAtTheLastLevelAndChangesNothing) {
    WriteSolid("red.bmp", 4, 4, kRed);
    WriteLevel(1, 1, "[A]\nFilename=red.bmp\n[B]\nFilename=red.bmp\n");
    WriteLevel(1, 2, "[C]\nFilename=red.bmp\n");
    // Skill 1 has levels 1 and 2 only; the file for (2, 3) shows that a higher number under
    // another skill is not taken as the next level of skill 1.
    WriteLevel(2, 3, "[D]\nFilename=red.bmp\n");  // another skill does not continue skill 1

    ASSERT_TRUE(map_.Load({1, 1}));
    // IncrementLevel opens (1, 2) the way SetCurrLevel does: it becomes current, but no objects
    // are built.
    ASSERT_TRUE(map_.IncrementLevel());
    EXPECT_EQ(map_.CurrentLevel(), (LEVEL{1, 2}));
    EXPECT_TRUE(map_.Objects().IsEmpty()) << "opened, not built";

    ASSERT_TRUE(map_.Load({1, 2}));
    ASSERT_EQ(map_.Objects().Count(), 1);
    const LuOverlay* before = map_.Objects()[0].overlay.get();
    // (1, 3) has no file, so IncrementLevel answers false. The current level, the object's overlay
    // pointer and registration, and the parsed file all stay as they were.
    EXPECT_FALSE(map_.IncrementLevel());
    EXPECT_EQ(map_.CurrentLevel(), (LEVEL{1, 2}));
    ASSERT_EQ(map_.Objects().Count(), 1);
    EXPECT_EQ(map_.Objects()[0].overlay.get(), before);
    EXPECT_TRUE(before->IsRegistered());
    EXPECT_EQ(map_.Inifile().GetValue("C", "Filename"), "red.bmp");

    map_.Clear();
    // A map with no current level has nothing to step from, so IncrementLevel answers false.
    EXPECT_FALSE(LuLattra().IncrementLevel()) << "no level current";
}

TEST_F(LevelFiles, AMissingParameterTakesItsDefaultInMemory) {
    const std::string path = WriteLevel(1, 1, "Title=One\nLeft=-50\nTop=\n[A]\n");
    ASSERT_TRUE(map_.SetCurrLevel({1, 1}));
    struct Case {
        const char* name;
        const char* def;
        const char* answer;
        bool stored;
    };
    // GetParameter reads the top section. A missing or empty key takes the default and stores it
    // in memory, so Right gets "0" and Top gets "7". Left keeps its "-50". An empty default
    // returns "" and stores no key.
    const Case cases[] = {
        {"Right", "0", "0", true},       // absent: the default is stored
        {"Left", "0", "-50", true},      // present: the file's value
        {"Top", "7", "7", true},         // empty counts as absent
        {"Bottom", "", "", false},       // no default, nothing stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(map_.GetParameter(c.name, c.def), c.answer);
        EXPECT_EQ(map_.Inifile().GetSection("").Has(c.name), c.stored);
        EXPECT_EQ(map_.Inifile().GetSection("").Get(c.name), c.answer);
    }
    // The first read stored "0" for Right, so a later read with another default still answers "0".
    EXPECT_EQ(map_.GetParameter("Right", "99"), "0") << "stored by the first read";
    // Defaults are stored in memory only; the file keeps its text, including the empty Top.
    EXPECT_EQ(FileText(path), "Title=One\nLeft=-50\nTop=\n[A]\n") << "nothing reaches the disk";
}

TEST_F(LevelFiles, ALinkParameterNamesAFileBesideTheLevel) {
    ASSERT_TRUE(map_.Load({1, 1}));
    const std::string folder = Root() + "Levels/SKILL1/";
    struct Case {
        const char* value;
        std::string answer;
    };
    // A link value resolves its href against the level's own folder, with the tag in any case and
    // the quotes optional. An absolute href stays as given. With no closing '>', the href runs to
    // the end of the text. An empty href gives "", and plain text is returned as it stands.
    const Case cases[] = {
        {"<a href=\"art/sky.png\">Sky</a>", folder + "art/sky.png"},
        {"<A HREF=sky.png>", folder + "sky.png"},
        {"<a href=\"/opt/pictures/sky.png\">", "/opt/pictures/sky.png"},
        {"<a href=\"sky.png\"", folder + "sky.png"},  // no closing '>': up to the end
        {"<a href=>", ""},
        {"sky.png", "sky.png"},  // not a link: as it stands
    };
    for (const Case& c : cases) {
        map_.SetParameter("Picture", c.value);
        EXPECT_EQ(std::string(map_.GetParameter("Picture", "")), c.answer) << c.value;
    }
}

TEST_F(LevelFiles, TheParametersSetScrollLimitsWrappingAndTheStartPosition) {
    struct Case {
        const char* name;
        const char* top;
        CRect world;
        CPoint start;
    };
    // Each case rewrites the top section of (1, 1) and reads the kernel's world rectangle and
    // start position after the Load. With no keys the world is 0,0,640,480. In the third case the
    // start (900, -5) comes back as (200, 0). With Wrap and a Width, the world spans INT_MIN to
    // INT_MAX across, and the start of -40 stays outside Left. Without a Width, Wrap leaves the
    // limits as written, and the lowercase "true" is accepted.
    const Case cases[] = {
        {"defaults", "", CRect(0, 0, 640, 480), CPoint(0, 0)},
        {"limits and start", "Left=0\nRight=2000\nTop=-100\nBottom=1000\nWorldXStart=300\nWorldYStart=50\n",
         CRect(0, -100, 2000, 1000), CPoint(300, 50)},
        {"a start beyond the limits", "Right=1000\nBottom=900\nWorldXStart=900\nWorldYStart=-5\n",
         CRect(0, 0, 1000, 900), CPoint(200, 0)},
        {"wrapping", "Wrap=TRUE\nWidth=3000\nLeft=10\nRight=20\nBottom=700\nWorldXStart=-40\n",
         CRect(INT_MIN, 0, INT_MAX, 700), CPoint(-40, 0)},
        {"wrapping without a width", "Wrap=true\nLeft=0\nRight=900\n", CRect(0, 0, 900, 480), CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLevel(1, 1, c.top);
        ASSERT_TRUE(map_.Load({1, 1}));
        EXPECT_EQ(MIVOR::GetWorldRect(), c.world);
        EXPECT_EQ(MIVOR::GetWorldPos(), c.start);
        // Each case clears the map so the next Load starts from nothing.
        map_.Clear();
    }
    // The last case has no Bottom key. The 480 that the build read as its default stays in the
    // parsed file in memory even after Clear.
    EXPECT_EQ(map_.Inifile().GetSection("").Get("Bottom"), "480") << "the defaults the build read are in memory";
}

TEST_F(LevelFiles, ALevelFileThatMakesNoSenseIsRefusedWithItsLineAndReason) {
    WriteSolid("red.bmp", 4, 4, kRed);
    WriteLevel(1, 2, "[Good]\nFilename=red.bmp\n");
    struct Case {
        std::string text;
        int line;  // 0: accepted
        const char* reason;
    };
    // A line of 0 marks a file that must load. A refusal names the file, then "line N:", then the
    // reason. The NUL case builds its string with an explicit length of 17 so the embedded zero
    // byte is kept.
    const Case cases[] = {
        {"[A]\nFilename=red.bmp\nthis is not ini\n", 3, "is neither a section header nor a key=value line"},
        {"Left=0\n[B\nXPos=1\n", 2, "has no closing \"]\""},
        {"[C]\nXPos=12px\n", 2, "XPos must be a whole number, not \"12px\""},
        {"[C]\nZPos=99999999999\n", 2, "ZPos must be a whole number"},
        {"Width=wide\n", 1, "Width must be a whole number"},
        {"[]\nXPos=1\n", 1, "section header without a name"},
        {"[D] trailing\n", 1, "unexpected text after the section header"},
        {"[E]\n=5\n", 2, "a value without a key"},
        {std::string("[F]\nFilename=a\0b\n", 17), 2, "NUL byte"},
        // What real files hold: comments, notes after headers, blanks, Windows line ends, hexadecimal.
        {"; a level\r\n# also a comment\r\n\r\nTitle=Fine\r\n[G] ; note\r\n  XPos = -12 \r\nGroup=0x1E0\r\n"
         "Type=any text = even this\r\nYPos=\r\n",
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.c_str());
        const std::string path = WriteLevel(1, 1, c.text);
        // The accepted case shows what the parser tolerates: ';' and '#' comments, blank lines,
        // CRLF line ends, spaces around keys and values, a note after a header, a hexadecimal
        // Group, an '=' inside a value, and an empty value.
        if (c.line == 0) {
            EXPECT_TRUE(map_.Load({1, 1}));
            EXPECT_TRUE(map_.LastError().empty()) << map_.LastError();
            continue;
        }
        EXPECT_FALSE(map_.Load({1, 1}));
        const std::string error = map_.LastError();
        // The refusal is reported three ways: in LastError, in the trace, and in the map's state.
        // No level is current, there are no objects, NumObjects answers 0, and SetCurrLevel
        // refuses the same file.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("line " + std::to_string(c.line) + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(Traced(error + "\n"));
        EXPECT_TRUE(map_.CurrentLevel().IsNone());
        EXPECT_TRUE(map_.Objects().IsEmpty());
        EXPECT_EQ(map_.NumObjects({1, 1}), 0u);
        EXPECT_FALSE(map_.SetCurrLevel({1, 1}));

        // The level map carries on with the next level.
        ASSERT_TRUE(map_.Load({1, 2}));
        EXPECT_EQ(map_.Objects().Count(), 1);
        EXPECT_TRUE(map_.LastError().empty());
    }
}

TEST_F(LevelFiles, IncrementLevelReportsARefusedNextLevelAndStays) {
    WriteLevel(1, 1, "[A]\n");
    // Level 2 has a header with no closing bracket, so stepping to it fails. The map stays on (1,
    // 1), and LastError names the refused file.
    WriteLevel(1, 2, "[B\n");
    ASSERT_TRUE(map_.SetCurrLevel({1, 1}));
    EXPECT_FALSE(map_.IncrementLevel());
    EXPECT_EQ(map_.CurrentLevel(), (LEVEL{1, 1}));
    EXPECT_NE(map_.LastError().find("Level_002.map"), std::string::npos) << map_.LastError();
}

}  // namespace
}  // namespace leveltest
