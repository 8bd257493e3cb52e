// Dealing: the deck of a 144-tile layout, the extra pairs of larger ones, reshuffling the faces in play.
#include "board/Dealer.h"

#include <algorithm>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "common/Random.h"

namespace BOARD {
namespace {

using TESTING::GameFixture;
using TESTING::PlaceAt;

std::map<int, int> FaceCounts(RovizBoard& board, bool includeRemoved) {
    std::map<int, int> counts;
    for (int i = 0; i < board.Count(); ++i) {
        if (includeRemoved || !board.Tile(i).removed) ++counts[board.Tile(i).face];
    }
    return counts;
}

TEST(Dealer, A144TileDealHoldsTheStandardDeck) {
    GameFixture f;
    ASSERT_TRUE(f.LoadTurtle());
    for (uint64_t seed : {1u, 2u, 3u, 77u}) {
        COMMON::SeedRandom(seed);
        f.game.Dealer().DealRandom();
        const std::map<int, int> counts = FaceCounts(f.board, true);
        for (int face = 0; face < kFaceCount; ++face) {
            int expected = 0;
            if (face <= 26 || (face >= 31 && face <= 34) || (face >= 39 && face <= 41)) expected = 4;
            if (IsBonusA(face) || IsBonusB(face)) expected = 1;
            const auto it = counts.find(face);
            EXPECT_EQ(it == counts.end() ? 0 : it->second, expected) << "face " << face << " seed " << seed;
        }
        EXPECT_EQ(f.game.Dealer().Deck().Count(), 144);
    }
    // The deal is shuffled: two seeds do not give the same board.
    COMMON::SeedRandom(1);
    f.game.Dealer().DealRandom();
    const RovizBoard::TileArray first = f.board.Tiles();
    COMMON::SeedRandom(2);
    f.game.Dealer().DealRandom();
    int differing = 0;
    for (int i = 0; i < 144; ++i) differing += first[i].face != f.board.Tile(i).face;
    EXPECT_GT(differing, 50);
}

TEST(Dealer, A148TileLayoutGetsTwoExtraPairsFromTheSuits) {
    GameFixture f;
    std::vector<TESTING::LayoutPlace> places = TESTING::TurtlePlaces();
    for (int k = 0; k < 4; ++k) places.push_back(PlaceAt(34 + 2 * k, 2, 5));
    f.params.Set("Tiles", "148");
    ASSERT_TRUE(TESTING::LoadPlaces(f.game.Loader(), places)) << f.game.Loader().Error();

    std::map<unsigned, int> extraFaces;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        COMMON::SeedRandom(seed);
        BoardDealer& dealer = f.game.Dealer();
        dealer.BuildDeck();
        const LIST<unsigned int>& deck = dealer.Deck();
        ASSERT_EQ(deck.Count(), 148);
        EXPECT_EQ(deck[144], deck[145]);
        EXPECT_EQ(deck[146], deck[147]);
        for (int k : {144, 146}) {
            EXPECT_LE(deck[k], 26u);
            ++extraFaces[deck[k]];
        }
        dealer.DealRandom();
        // Every face of the board is dealt, so the faces on the board are exactly the deck's.
        std::vector<unsigned> dealt, expected(dealer.Deck().begin(), dealer.Deck().end());
        for (int i = 0; i < 148; ++i) dealt.push_back(static_cast<unsigned>(f.board.Tile(i).face));
        std::sort(dealt.begin(), dealt.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(dealt, expected);
    }
    // Drawn from the whole range 0..26, both ends included.
    EXPECT_EQ(extraFaces.size(), 27u);
    EXPECT_EQ(extraFaces.begin()->first, 0u);
    EXPECT_EQ(extraFaces.rbegin()->first, 26u);
}

TEST(Dealer, ShuffleFacesKeepsRemovedFacesAndTheFacesInPlay) {
    GameFixture f;
    ASSERT_TRUE(f.LoadTurtle());
    COMMON::SeedRandom(11);
    f.game.Dealer().DealRandom();
    for (int i = 0; i < 144; i += 5) f.board.Tile(i).removed = true;
    const RovizBoard::TileArray before = f.board.Tiles();
    const std::map<int, int> inPlay = FaceCounts(f.board, false);

    f.game.Dealer().ShuffleFaces();
    int moved = 0;
    for (int i = 0; i < 144; ++i) {
        if (before[i].removed) {
            EXPECT_EQ(f.board.Tile(i).face, before[i].face) << "removed tile " << i;
        } else {
            moved += f.board.Tile(i).face != before[i].face;
        }
        EXPECT_EQ(f.board.Tile(i).removed, before[i].removed);
    }
    EXPECT_EQ(FaceCounts(f.board, false), inPlay);
    EXPECT_GT(moved, 50);
}

TEST(Dealer, DealDeckInOrderUsesTheDeckAsItStands) {
    GameFixture f;
    ASSERT_TRUE(f.LoadTurtle());
    LIST<unsigned int>& deck = f.game.Dealer().Deck();
    deck.Clear();
    for (int i = 0; i < 144; ++i) deck.Append(static_cast<unsigned>(143 - i) % 42);
    f.game.Dealer().DealDeckInOrder();
    for (int i = 0; i < 144; ++i) EXPECT_EQ(f.board.Tile(i).face, (143 - i) % 42);
    // A short deck leaves the tiles beyond it as they were.
    deck.Clear();
    deck.Append(7);
    f.game.Dealer().DealDeckInOrder();
    EXPECT_EQ(f.board.Tile(0).face, 7);
    EXPECT_EQ(f.board.Tile(1).face, 142 % 42);
}

}  // namespace
}  // namespace BOARD
