// Every layout the game ships, loaded as the game loads it: the level map reads the level file (after
// the kernel application has started) and hands its tile sections to the board's layout loader, which
// reads the level's parameters through the level map.
#include "AppHarness.h"

#include "board/BoardHost.h"
#include "board/LayoutLoader.h"
#include "common/WinApp.h"
#include "levels/Lattra.h"

#include <gtest/gtest.h>

namespace {

// What the game's application object does with a layout level.
class LayoutMap : public LuLattra, public BOARD::ILAYOUTPARAMS {
public:
    explicit LayoutMap(BOARD::LayoutLoader*& loader) : loader_(loader) {}
    void AddLayoutTile(const SECTION& section) override {
        ++pieces;
        loader_->AddLayoutTile(section);
    }
    LuString GetParameter(const LuString& name, const LuString& def) override {
        return LuLattra::GetParameter(name, def);
    }
    LuString LayoutFile() const override { return Inifile().Path(); }

    int pieces = 0;

private:
    BOARD::LayoutLoader*& loader_;
};

class ShippedLayouts : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        apptest::PrepareSettings();
        time_ = new apptest::VirtualTime();
        app_ = new apptest::TestApp();
        ASSERT_TRUE(apptest::Start(*app_));
    }
    static void TearDownTestSuite() {
        apptest::Finish(*app_);
        delete app_;
        delete time_;
    }

    static apptest::VirtualTime* time_;
    static apptest::TestApp* app_;
};

apptest::VirtualTime* ShippedLayouts::time_ = nullptr;
apptest::TestApp* ShippedLayouts::app_ = nullptr;

TEST_P(ShippedLayouts, LoadThroughTheLevelMapIntoTheBoard) {
    BOARD::LayoutLoader* current = nullptr;
    LayoutMap map(current);
    ASSERT_EQ(map.Init(LuWinApp::RootDir()), 1);
    EXPECT_TRUE(map.LastError().empty()) << map.LastError();

    BOARD::QuietBoardHost host;
    BOARD::RovizBoard board{host};
    BOARD::LayoutLoader loader(board, map);
    current = &loader;
    const LEVEL level{1, GetParam()};
    ASSERT_TRUE(map.Exists(level)) << map.LevelFile(level);

    loader.BeginLayout();
    ASSERT_TRUE(map.Load(level)) << map.LastError();
    ASSERT_TRUE(loader.EndLayout()) << loader.Error();
    EXPECT_EQ(board.Count(), map.pieces);
    EXPECT_EQ(LuString::format("%d", board.Count()), map.GetParameter("Tiles", "144"));
    EXPECT_EQ(static_cast<int>(map.NumObjects(level)), board.Count()) << "every section is a tile";
    EXPECT_TRUE(map.Objects().IsEmpty()) << "layouts place no pictures";
    map.Uninit();
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLayouts, ::testing::Range(1, 17));

}  // namespace
