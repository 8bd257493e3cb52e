// LuString: token removal in both directions, trimming, number reading, comparisons, formatting.
#include "common/LuString.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

struct StrtokCase {
    const char* input;
    const char* delimiters;
    int direction;
    const char* token;
    const char* rest;
};

TEST(LuStringStrtok, RemovesOneTokenFromEitherEnd) {
    const StrtokCase cases[] = {
        {"a b c", " ", 0, "a", "b c"},
        {"a b c", " ", 1, "c", "a b"},
        {"  a,,b  ", " ,", 0, "a", "b  "},
        {"  a,,b  ", " ,", 1, "b", "  a"},
        {"single", " ", 0, "single", ""},
        {"single", " ", 1, "single", ""},
        {" ,  ", " ,", 0, "", ""},
        {" ,  ", " ,", 1, "", ""},
        {"", " ", 0, "", ""},
        {"", " ", 1, "", ""},
        {"key=value=x", "=", 1, "x", "key=value"},
        {"Pictures\\tiles\\tile01.bmp", "\\", 1, "tile01.bmp", "Pictures\\tiles"},
        {"Pictures\\tiles\\tile01.bmp", "\\", 0, "Pictures", "tiles\\tile01.bmp"},
        {"x", "", 0, "x", ""},
    };
    for (const StrtokCase& c : cases) {
        LuString s = c.input;
        LuString token = s.strtok(c.delimiters, c.direction);
        EXPECT_EQ(token, c.token) << "'" << c.input << "' direction " << c.direction;
        EXPECT_EQ(s, c.rest) << "'" << c.input << "' direction " << c.direction;
    }
}

TEST(LuStringStrtok, RepeatedCallsWalkAllTokens) {
    LuString forward = "10, 20,30 ,40";
    LuString backward = forward;
    std::string seenForward, seenBackward;
    for (LuString t; !(t = forward.strtok(", ", 0)).empty();) seenForward += t + "/";
    for (LuString t; !(t = backward.strtok(", ", 1)).empty();) seenBackward += t + "/";
    EXPECT_EQ(seenForward, "10/20/30/40/");
    EXPECT_EQ(seenBackward, "40/30/20/10/");
    EXPECT_TRUE(forward.empty());
    EXPECT_TRUE(backward.empty());
}

TEST(LuString, TrimAndTerminate) {
    struct Case {
        const char* input;
        const char* chars;
        const char* trimmed;
        const char* terminated;
    } cases[] = {
        {"  abc \r\n", " \r\n", "abc", ""},
        {"abc", " ", "abc", "abc"},
        {"xxabcxx", "x", "abc", ""},
        {"ab;cd", ";", "ab;cd", "ab"},
        {";;;", ";", "", ""},
        {"", ";", "", ""},
    };
    for (const Case& c : cases) {
        LuString t = c.input;
        LuString u = c.input;
        EXPECT_EQ(t.trim(c.chars), c.trimmed) << c.input;
        EXPECT_EQ(u.terminate(c.chars), c.terminated) << c.input;
    }
}

TEST(LuString, AtolReadsTheLeadingNumber) {
    const std::pair<const char*, long> cases[] = {
        {"42", 42},          {"  -17abc", -17}, {"+5", 5},  {"abc", 0}, {"", 0}, {"-", 0},
        {"12 34", 12},       {"\t7", 7},
        {"99999999999999999999999", LONG_MAX}, {"-99999999999999999999999", LONG_MIN},
        {"-9223372036854775808", LONG_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(LuString(text).atol(), value) << text;
}

// The one case folding of the program is ASCII letters only: the neighbours of 'A'..'Z' that differ
// from a lower-case byte by 0x20, and UTF-8 bytes, must stay distinct.
TEST(LuStringEqualNoCase, FoldsAsciiLettersOnly) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Mivor\\HighScores", "MIVOR\\highscores", true},
        {"", "", true},
        {"a", "", false},
        {"@", "`", false},
        {"[", "{", false},
        {"Z]", "z}", false},
        {"\xC3\x84", "\xC3\xA4", false},  // Ä and ä
        {"\xC3\x84rger", "\xC3\x84RGER", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(COMMON::EqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(LuString(c.a).equi(c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(LuString, Comparisons) {
    const LuString s = "Saved Games\\Classic.DAT";
    EXPECT_TRUE(s.equi("saved games\\classic.dat"));
    EXPECT_FALSE(s.equi("saved games\\classic.da"));
    EXPECT_TRUE(s.headequ("Saved"));
    EXPECT_FALSE(s.headequ("saved"));
    EXPECT_TRUE(s.headequi("SAVED g"));
    EXPECT_TRUE(s.tailequ(".DAT"));
    EXPECT_FALSE(s.tailequ(".dat"));
    EXPECT_TRUE(s.tailequi(".dat"));
    EXPECT_FALSE(LuString("ab").headequi("abc"));
    EXPECT_FALSE(LuString("ab").tailequi("xab"));
    EXPECT_TRUE(LuString("0123").contains_only("0123456789"));
    EXPECT_FALSE(LuString("01a3").contains_only("0123456789"));
    EXPECT_TRUE(LuString().contains_only("0"));
    EXPECT_EQ(LuString().first(), '\0');
    EXPECT_EQ(LuString("xy").first(), 'x');
    LuString mixed = "aBc1";
    EXPECT_EQ(mixed.toupper(), "ABC1");
    EXPECT_EQ(mixed.tolower(), "abc1");
}

TEST(LuString, FormatHandlesTextsLongerThanTheStackBuffer) {
    const std::string long1(300, 'x');
    LuString s = LuString::format("%s-%d", long1.c_str(), 7);
    EXPECT_EQ(s, long1 + "-7");
    s.appendf("|%05d|%s", 42, long1.c_str());
    EXPECT_EQ(s, long1 + "-7|00042|" + long1);
    LuString small = "a";
    small.appendf("%c%s", 'b', "c");
    EXPECT_EQ(small, "abc");
}

}  // namespace
