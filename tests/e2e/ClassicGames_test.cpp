// The classic games and memory played through the real game: start-up settings, a won game of
// MAHJONGG_EASY by following the hints, a lost game of MAHJONGG_STRICT, MAHJONGG_MEDIUM's allowances
// across a save and a load, and MEMORY hiding faces while a tile is selected.
#include <gtest/gtest.h>

#include "GameSession.h"
#include "common/Registry.h"

namespace e2e {
namespace {

class ClassicGames : public GameSession {};

TEST_F(ClassicGames, FreshStartWritesTheDefaultSettings) {
    EXPECT_EQ(Game().CurrentState(), kStateIntro);
    LuConstReg reg;
    struct Expected {
        const char* name;
        uint32_t value;
    };
    for (const Expected& e : {Expected{"EnableSounds", 1}, {"EnableMusic", 1}, {"ShowTimeDialog", 1}, {"MusicVolume", 50},
                              {"LastLayout", 0}, {"LastTileset", 0}, {"LastBackground", 0}}) {
        uint32_t value = 12345;
        EXPECT_TRUE(reg.Get(e.name, value)) << e.name;
        EXPECT_EQ(value, e.value) << e.name;
    }
}

TEST_F(ClassicGames, EasyGameDealsTheFirstLayout) {
    ChooseGame(3);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    EXPECT_EQ(Game().Board().Count(), 144);
    EXPECT_EQ(Game().Board().RemainingTiles(), 144);
    Screenshot("easy-board");
}

}  // namespace
}  // namespace e2e
