// Replayable deals: the faces of set k of the layout's replayable file, and a random deal with a
// message when the file holds no such set.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GameSession.h"
#include "common/Files.h"
#include "common/WinApp.h"

namespace e2e {
namespace {

class Layouts : public GameSession {};

TEST_F(Layouts, AReplayableDealTakesItsSetAndAMissingSetDealsAtRandomWithAMessage) {
    ChooseGame(3);
    ASSERT_EQ(Game().CurrentState(), kStateMahjonggEasy);
    const LuString name = Game().GetParameter("Replayable", "");
    ASSERT_FALSE(name.empty());
    std::ifstream in(COMMON::ResolvePath(name, LuWinApp::RootDir()), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BOARD::RovizBoard& board = Game().Board();
    const int n = board.Count();
    ASSERT_EQ(bytes.size() % static_cast<size_t>(n), 0u);
    const int sets = static_cast<int>(bytes.size()) / n;
    ASSERT_GE(sets, 4);

    Game().DealReplayable(3);
    for (int i = 0; i < n; ++i) ASSERT_EQ(board.Tile(i).face, static_cast<unsigned char>(bytes[3 * n + i])) << i;

    // One set past the end: the player is told (counting sets from 1) and gets a random deal.
    Game().DealReplayable(sets);
    const std::string trace = Trace();
    const std::string message = "Failed to load replayable tile set " + std::to_string(sets + 1) + " from file";
    EXPECT_NE(trace.find(message), std::string::npos) << trace.substr(trace.size() > 2000 ? trace.size() - 2000 : 0);
    EXPECT_NE(trace.find(". Defaulting to random set...", trace.find(message)), std::string::npos);
    int faces[BOARD::kFaceCount] = {};
    for (int i = 0; i < n; ++i) ++faces[board.Tile(i).face];
    EXPECT_EQ(faces[0], 4);  // a full deck was dealt
    EXPECT_EQ(faces[BOARD::kHiddenFace], 0);
}

}  // namespace
}  // namespace e2e
