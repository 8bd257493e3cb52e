// The instructions: the pages each game's Help button shows (the game's page lists) are about that
// game, the pages two games share speak of both, "game.ini" gives a home page the game can open from
// its data folder, that home page is the manual with every page's title and pictures, and the last
// page's link line lies in the rectangle the game makes clickable.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "common/Files.h"
#include "common/Inifile.h"
#include "places/ScreenPlaces.h"

namespace fs = std::filesystem;

namespace {

std::string Data() { return std::getenv("SORVALY_DATA_DIR"); }
std::string Source() { return std::getenv("SORVALY_SOURCE_DIR"); }

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Page {
    std::string title;
    std::string text;  // lower case
};

// The pages of data/instructions.txt: "== title" starts one, comment lines start with '#'.
std::vector<Page> Pages() {
    std::vector<Page> pages;
    std::ifstream in(Source() + "/data/instructions.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#", 0) == 0) continue;
        if (line.rfind("== ", 0) == 0) {
            pages.push_back({line.substr(3), ""});
        } else if (!pages.empty()) {
            pages.back().text += Lower(line) + " ";
        }
    }
    return pages;
}

TEST(Instructions, EveryGamesPagesAreAboutIt) {
    const std::vector<Page> pages = Pages();
    ASSERT_EQ(pages.size(), 22u);
    // The page lists of the game's instructions screen (page numbers from 0), and what each game's
    // pages must speak of.
    struct Case {
        const char* game;
        std::vector<int> pages;
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {"EASY_MATCH", {8, 5, 6, 7}, {"easy", "free", "match", "shuffle"}},
        {"classic", {8, 1, 5, 6, 7}, {"classic", "hint", "limited", "free", "match"}},
        {"TOOL / WILDCARD", {9, 10, 11}, {"tool", "flip", "easy pick", "clone", "swap", "wild card"}},
        {"MEMORY", {19}, {"memory", "hidden"}},
        {"SPARES", {13, 14}, {"spare", "holder", "lock"}},
        {"TIME_CHALLENGE", {18, 19}, {"clock", "easy", "medium", "hard", "level"}},
        {"COLUMN_FLIPPER", {12, 13}, {"column", "flip"}},
        {"ZAPPER", {15}, {"zap"}},
        {"PUZZLE_GAME", {16, 17}, {"puzzle", "retry", "skip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        std::string text;
        for (int p : c.pages) text += pages.at(p).text;
        for (const char* w : c.words) EXPECT_NE(text.find(w), std::string::npos) << "no word of \"" << w << "\"";
    }
    // The shared pages speak of both games that show them.
    EXPECT_NE(pages[13].text.find("column flipper"), std::string::npos);
    EXPECT_NE(pages[13].text.find("spares"), std::string::npos);
    EXPECT_NE(pages[19].text.find("memory"), std::string::npos);
    EXPECT_NE(pages[19].text.find("time challenge"), std::string::npos);
}

TEST(Instructions, HomePageIsTheManualFromTheDataFolder) {
    LuInifile ini(Data() + "/game.ini");
    const std::string home = ini.GetSection("URLS").Get("Homepage");
    ASSERT_FALSE(home.empty()) << "game.ini has no [URLS] Homepage";
    // A relative address that the game resolves against its data folder.
    EXPECT_EQ(home.find("://"), std::string::npos);
    const std::string path = COMMON::ResolvePath(home, Data() + "/");
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    const std::string html = Slurp(path);
    EXPECT_NE(html.find("<html"), std::string::npos);
    // Every page's title, in the pages' order.
    size_t at = 0;
    for (const Page& p : Pages()) {
        QString escaped = QString::fromStdString(p.title).toHtmlEscaped();
        const size_t found = html.find(escaped.toStdString(), at);
        EXPECT_NE(found, std::string::npos) << p.title << " missing or out of order";
        if (found != std::string::npos) at = found;
    }
    // Every picture it shows is there.
    const std::regex img("<img src=\"([^\"]+)\"");
    int pictures = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), img); it != std::sregex_iterator(); ++it) {
        ++pictures;
        EXPECT_TRUE(fs::exists(fs::path(path).parent_path() / (*it)[1].str())) << (*it)[1].str();
    }
    EXPECT_EQ(pictures, 22);
}

TEST(Instructions, LastPageDrawsItsLinkWhereTheGameTakesTheClick) {
    const QImage page(QString::fromStdString(Data() + "/Pictures/instructions/page22.png"));
    ASSERT_FALSE(page.isNull());
    // The link colour of data/style.ini; the clickable rectangle of the screen, on the page's place.
    const std::string style = Slurp(Source() + "/data/style.ini");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(style, m, std::regex("\\nlink = (#[0-9a-fA-F]{6})")));
    const QColor link(QString::fromStdString(m[1].str()));
    const PLACES::Rect onScreen = PLACES::kHomeLink;
    const QRect area = QRect(onScreen.left, onScreen.top, onScreen.Width(), onScreen.Height())
                           .translated(-PLACES::kPageAt.x, -PLACES::kPageAt.y);
    // Outside it, look at the band of text around it (the page's picture may show blue tiles).
    int inside = 0, outside = 0;
    for (int y = area.top() - 30; y <= area.bottom() + 30; ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            const bool ink = std::abs(c.red() - link.red()) < 24 && std::abs(c.green() - link.green()) < 24 &&
                             std::abs(c.blue() - link.blue()) < 24;
            if (ink) (area.contains(x, y) ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 200) << "no link drawn in the clickable rectangle";
    EXPECT_EQ(outside, 0) << "link ink beside the clickable rectangle";
}

}  // namespace
