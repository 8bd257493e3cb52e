// Ini files: faithful rewrites, case-insensitive lookup, typed values, failed saves, junk input.
#include "common/Inifile.h"

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "TestDirs.h"

namespace {

const char* const kPlayerFile =
    "; player file\r\n"
    "Version=3\r\n"
    "\r\n"
    "[Player]\r\n"
    "Name = Ada \r\n"
    "# a comment\r\n"
    "garbage line without equals\r\n"
    "Games=12\r\n"
    "\r\n"
    "[Scores] ; per game\r\n"
    "Classic=0x1F\r\n"
    "=no key\r\n"
    "[ ]\r\n"
    "Tools=yes\r\n";

TEST(Inifile, ParseAndTextKeepEveryLineInOrder) {
    LuInifile ini;
    ini.Parse(kPlayerFile);
    std::string expected = kPlayerFile;
    std::erase(expected, '\r');
    EXPECT_EQ(ini.Text(), expected);
    EXPECT_EQ(ini.NumSections(), 2);
    EXPECT_EQ(ini.GetValue("", "version"), "3");  // keys before the first header
}

TEST(Inifile, PutChangesOnlyItsLineAndAppendsNewKeysAndSections) {
    LuInifile ini;
    ini.Parse(kPlayerFile);
    ini.PutValue("player", "GAMES", "13");                 // in place, the key keeps its spelling
    ini.PutValue("PLAYER", "Time", "99");                  // after the last key, before the blank line
    ini.PutValue("Scores", "Spares", "2");                 // a section without a trailing blank line
    ini.PutValue("New Section", "Key", "line1\nline2");    // line ends cannot split the value
    ini.PutValue("New Section", "a=b", "c");               // nor can '=' split the key
    EXPECT_EQ(ini.Text(),
              "; player file\n"
              "Version=3\n"
              "\n"
              "[Player]\n"
              "Name = Ada \n"
              "# a comment\n"
              "garbage line without equals\n"
              "Games=13\n"
              "Time=99\n"
              "\n"
              "[Scores] ; per game\n"
              "Classic=0x1F\n"
              "=no key\n"
              "[ ]\n"
              "Tools=yes\n"
              "Spares=2\n"
              "\n"
              "[New Section]\n"
              "Key=line1 line2\n"
              "a_b=c\n");
    LuInifile again;
    again.Parse(ini.Text());
    EXPECT_EQ(again.GetValue("new section", "key"), "line1 line2");
    EXPECT_EQ(again.Text(), ini.Text());
}

TEST(Inifile, LookupIgnoresCaseOfSectionsAndKeys) {
    LuInifile ini;
    ini.Parse(kPlayerFile);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Player", "Name", "Ada"},  {"PLAYER", "name", "Ada"},   {"player", "GAMES", "12"},
        {"scores", "classic", "0x1F"}, {"Scores", "tools", "yes"}, {"Player", "Missing", ""},
        {"Missing", "Name", ""},    {"Player", "garbage line without equals", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.GetValue(c.section, c.key), c.value) << c.section << "/" << c.key;
    EXPECT_TRUE(ini.GetSection("nope").IsNull());
    EXPECT_TRUE(ini.GetSection("nope").Keys().empty());
    EXPECT_FALSE(ini.GetSection("player").IsNull());
    EXPECT_EQ(ini.GetSection("player").Keys(), (std::vector<LuString>{"Name", "Games"}));
}

TEST(Inifile, TypedValues) {
    LuInifile ini;
    ini.Parse(
        "[v]\n"
        "dec=42\nhex=0x1f\nneg=-1\nbig=4294967295\ntoobig=4294967296\njunk=12abc\nempty=\n"
        "yes=Yes\noff=OFF\none=1\nmaybe=maybe\n"
        "half=2.5\nexp=-1e3\nnotnum=1.5x\n");
    const SECTION& v = ini.GetSection("V");
    EXPECT_EQ(v.GetDword("dec", 7), 42u);
    EXPECT_EQ(v.GetDword("hex", 7), 31u);
    EXPECT_EQ(v.GetDword("neg", 7), 0xFFFFFFFFu);
    EXPECT_EQ(v.GetInt("neg", 7), -1);
    EXPECT_EQ(v.GetDword("big", 7), 4294967295u);
    EXPECT_EQ(v.GetDword("toobig", 7), 7u);
    EXPECT_EQ(v.GetDword("junk", 7), 7u);
    EXPECT_EQ(v.GetDword("empty", 7), 7u);
    EXPECT_EQ(v.GetDword("absent", 7), 7u);
    EXPECT_TRUE(v.GetBool("yes", false));
    EXPECT_FALSE(v.GetBool("off", true));
    EXPECT_TRUE(v.GetBool("one", false));
    EXPECT_TRUE(v.GetBool("maybe", true));
    EXPECT_FALSE(v.GetBool("maybe", false));
    EXPECT_DOUBLE_EQ(v.GetDouble("half", 0), 2.5);
    EXPECT_DOUBLE_EQ(v.GetDouble("exp", 0), -1000.0);
    EXPECT_DOUBLE_EQ(v.GetDouble("notnum", 9), 9.0);
    EXPECT_EQ(v.GetString("absent", "dflt"), "dflt");
    EXPECT_EQ(v.GetString("empty", "dflt"), "");  // present but empty is not absent
    EXPECT_TRUE(v.Has("empty"));

    SECTION& w = ini.GetOrAddSection("w");
    w.Put("n", -5);
    w.PutDword("d", 0xFFFFFFFFu);
    EXPECT_EQ(w.GetInt("n", 0), -5);
    EXPECT_EQ(w.GetDword("d", 0), 0xFFFFFFFFu);
    EXPECT_TRUE(w.Remove("N"));
    EXPECT_FALSE(w.Has("n"));
    EXPECT_FALSE(w.Remove("n"));
}

TEST(Inifile, SectionsIterateInFileOrderAndCanBeDeleted) {
    LuInifile ini;
    ini.Parse("top=1\n[B]\nx=1\n[a]\n[C]\ny=2\n");
    std::string names;
    for (auto it = ini.GetFirstSection(); it != ini.End(); it = ini.GetNextSection(it)) names += it->Name() + ",";
    EXPECT_EQ(names, "B,a,C,");
    EXPECT_TRUE(ini.DeleteSection("A"));
    EXPECT_FALSE(ini.DeleteSection("A"));
    EXPECT_FALSE(ini.DeleteSection(""));  // the preamble is not a section
    EXPECT_EQ(ini.NumSections(), 2);
    EXPECT_EQ(ini.Text(), "top=1\n[B]\nx=1\n[C]\ny=2\n");
    ini.Clear();
    EXPECT_EQ(ini.NumSections(), 0);
    EXPECT_EQ(ini.GetFirstSection(), ini.End());
    EXPECT_EQ(ini.Text(), "");
    ini.PutValue("S", "k", "v");
    EXPECT_EQ(ini.Text(), "[S]\nk=v\n");
}

TEST(Inifile, SaveAndLoadThroughFiles) {
    const std::string dir = testdirs::MakeTempDir("ini");
    LuInifile missing(dir + "/missing.ini");
    EXPECT_EQ(missing.NumSections(), 0);
    EXPECT_FALSE(missing.Load(dir + "/missing.ini"));

    testdirs::WriteText(dir + "/Player.PLR", kPlayerFile);
    LuInifile ini(dir + "\\player.plr");  // found in the game's spelling
    EXPECT_EQ(ini.Path(), dir + "/Player.PLR");
    ini.PutValue("Player", "Games", "20");
    ASSERT_TRUE(ini.Save());
    LuInifile reread(dir + "/Player.PLR");
    EXPECT_EQ(reread.GetValue("player", "games"), "20");
    EXPECT_EQ(reread.GetValue("", "Version"), "3");
    EXPECT_EQ(reread.Text(), ini.Text());

    ASSERT_TRUE(ini.SaveAs(dir + "/copy.ini"));
    EXPECT_EQ(testdirs::ReadText(dir + "/copy.ini"), ini.Text());
    EXPECT_FALSE(LuInifile().Save()) << "an ini that was never opened has nowhere to go";
}

TEST(Inifile, AFailedSaveLeavesTheOldFileIntact) {
    const std::string dir = testdirs::MakeTempDir("inifail");
    const std::string path = dir + "/stats.dat";
    testdirs::WriteText(path, "[Stats]\nPlayed=5\n");
    LuInifile ini(path);
    ini.PutValue("Stats", "Played", "6");
    ini.PutValue("Stats", "Padding", std::string(100000, 'p'));
    {
        testdirs::FileSizeLimit limit(1024);
        EXPECT_FALSE(ini.Save());
    }
    EXPECT_EQ(testdirs::ReadText(path), "[Stats]\nPlayed=5\n");
    EXPECT_EQ(testdirs::CountEntries(dir), 1);
    EXPECT_FALSE(ini.SaveAs(path + "/under-a-file.ini"));
    EXPECT_EQ(testdirs::ReadText(path), "[Stats]\nPlayed=5\n");
}

TEST(Inifile, LoadAllInifilesReadsMatchingFilesSorted) {
    const std::string dir = testdirs::MakeTempDir("all");
    testdirs::WriteText(dir + "/b.plr", "[Player]\nName=B\n");
    testdirs::WriteText(dir + "/A.PLR", "[Player]\nName=A\n");
    testdirs::WriteText(dir + "/c.txt", "[Player]\nName=C\n");
    std::filesystem::create_directory(dir + "/d.plr");
    auto files = LuInifile::LoadAllInifiles(dir, "*.plr");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->GetValue("player", "name"), "A");
    EXPECT_EQ(files[1]->GetValue("player", "name"), "B");
    EXPECT_EQ(files[1]->Path(), dir + "/b.plr");
    EXPECT_TRUE(LuInifile::LoadAllInifiles(dir + "/none", "*.plr").empty());
}

// Whatever the bytes, parsing succeeds and the text it gives parses back to the same text.
TEST(Inifile, SurvivesJunkAndRewritesItStably) {
    std::vector<std::string> inputs = {
        std::string("\0\0[\0]\0=\0\n", 10),
        "[unterminated\n[x]]\n[[y]\nkey=[v]\n",
        "\r\r\r\n\n\r",
        "[a]\r\r\nk=v\r\r\r",
        std::string(1 << 20, 'q') + "=" + std::string(1000, 'v'),  // one huge line, no line end
        "=\n==\n = \n;=\n[=]\n",
    };
    std::mt19937 rng(77);
    for (int i = 0; i < 300; ++i) {
        std::string junk(rng() % 200, '\0');
        for (char& c : junk) c = "[]=;#\r\n ab\t\xff"[rng() % 13];
        inputs.push_back(junk);
    }
    for (const std::string& input : inputs) {
        LuInifile ini;
        ini.Parse(input);
        const LuString first = ini.Text();
        LuInifile again;
        again.Parse(first);
        ASSERT_EQ(again.Text(), first) << "input of " << input.size() << " bytes";
        ASSERT_EQ(again.NumSections(), ini.NumSections());
    }
}

}  // namespace
