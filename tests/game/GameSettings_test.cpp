// The game's settings: the choice record with its "random" entry, the log folder rule and the sound
// file rule.
#include <gtest/gtest.h>

#include <set>

#include "app/GameResources.h"
#include "app/GameSettings.h"
#include "common/Files.h"
#include "common/WinApp.h"

namespace {

TEST(ChoiceRecord, RandomIsDrawnAgainForEveryGameAndAFixedEntryStays) {
    ChoiceRecord choices;
    choices.Set(ChoiceKind::TileSet, 7);
    choices.Set(ChoiceKind::Background, ChoiceRecord::kRandom);
    std::set<int32_t> backgrounds;
    for (int i = 0; i < 200; ++i) {
        choices.ResolvePictures();
        EXPECT_EQ(choices.ResolvedTileSet(), 7);
        ASSERT_GE(choices.ResolvedBackground(), 0);
        ASSERT_LE(choices.ResolvedBackground(), 15);
        backgrounds.insert(choices.ResolvedBackground());
    }
    EXPECT_GT(backgrounds.size(), 8u);  // drawn anew each time, not once
}

TEST(ChoiceRecord, KeptPicturesSurviveOneLoad) {
    ChoiceRecord choices;
    choices.Set(ChoiceKind::TileSet, ChoiceRecord::kRandom);
    choices.SetResolved(3, 4);
    choices.KeepPictures();
    choices.ResolvePictures();
    EXPECT_EQ(choices.ResolvedTileSet(), 3);
    EXPECT_EQ(choices.ResolvedBackground(), 4);
    choices.Set(ChoiceKind::TileSet, 9);
    choices.ResolvePictures();  // the flag went with the first load
    EXPECT_EQ(choices.ResolvedTileSet(), 9);
}

TEST(ChoiceRecord, AChangeIsANewValueOrRandomAndOnlyALayoutChangeAsksForANewDeal) {
    struct Case {
        ChoiceKind kind;
        int32_t before, after;
        bool changed, layoutChanged;
    };
    const Case cases[] = {
        {ChoiceKind::Layout, 2, 2, false, false},
        {ChoiceKind::Layout, 2, 5, true, true},
        {ChoiceKind::Layout, 16, 16, true, true},
        {ChoiceKind::TileSet, 2, 5, true, false},
        {ChoiceKind::Background, 16, 16, true, false},
        {ChoiceKind::Layout, 3, 40, true, true},  // out of range: kept as random
    };
    for (const Case& c : cases) {
        ChoiceRecord choices;
        choices.Set(c.kind, c.before);
        choices.TakeLayoutChanged();
        EXPECT_EQ(choices.Set(c.kind, c.after), c.changed) << c.before << " -> " << c.after;
        EXPECT_EQ(choices.TakeLayoutChanged(), c.layoutChanged) << c.before << " -> " << c.after;
        EXPECT_LE(choices.Get(c.kind), ChoiceRecord::kRandom);
    }
}

TEST(GameFolders, TheLogFolderIsAbsoluteOnlyWithALeadingSeparatorOrADriveColon) {
    struct Case {
        const char* logDir;
        const char* expected;
    };
    const Case cases[] = {
        {"", "/game/"},
        {"logs", "/game/logs\\"},
        {"logs\\", "/game/logs\\"},
        {"\\var\\log", "\\var\\log\\"},
        {"/var/log/", "/var/log/"},
        {"C:\\Logs", "C:\\Logs\\"},
        {"x:", "x:\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(LogFolder(c.logDir, "/game/"), c.expected) << c.logDir;
}

TEST(GameFolders, SoundsAreNamedRelativeToTheSoundsFolderUnlessAbsolute) {
    EXPECT_EQ(GameResources::SoundPath("/tmp/x.tgw"), "/tmp/x.tgw");
    const LuString relative = GameResources::SoundPath("Tile Matched.tgw");
    EXPECT_EQ(relative, COMMON::ResolvePath("Sounds/Tile Matched.tgw", LuWinApp::RootDir()));
    EXPECT_NE(relative.find("Sounds/"), std::string::npos) << relative;
}

}  // namespace
