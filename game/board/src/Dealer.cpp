// Building the deck, dealing it and reshuffling the faces in play.
#include "board/Dealer.h"

#include "common/Random.h"

namespace BOARD {
namespace {

void AppendFourTimes(LIST<unsigned int>& deck, unsigned first, unsigned last) {
    for (int round = 0; round < 4; ++round) {
        for (unsigned face = first; face <= last; ++face) deck.Append(face);
    }
}

}  // namespace

void BoardDealer::BuildDeck() {
    deck_.Clear();
    AppendFourTimes(deck_, 0, 8);
    AppendFourTimes(deck_, 9, 17);
    AppendFourTimes(deck_, 18, 26);
    AppendFourTimes(deck_, 31, 34);
    AppendFourTimes(deck_, 39, 41);
    for (unsigned face = 35; face <= 38; ++face) deck_.Append(face);
    for (unsigned face = 27; face <= 30; ++face) deck_.Append(face);
    for (int extra = 0; extra < (board_.Count() - kStandardTiles) / 2; ++extra) {
        const unsigned face = static_cast<unsigned>(COMMON::RandomRange(0, 26));
        deck_.Append(face);
        deck_.Append(face);
    }
}

void BoardDealer::DealRandom() {
    BuildDeck();
    deck_.Shuffle();
    DealDeckInOrder();
}

void BoardDealer::DealDeckInOrder() {
    const int n = board_.Count() < deck_.Count() ? board_.Count() : deck_.Count();
    for (int i = 0; i < n; ++i) board_.Tile(i).face = static_cast<int32_t>(deck_[i]);
}

void BoardDealer::ShuffleFaces() {
    LIST<unsigned int> faces;
    for (int i = 0; i < board_.Count(); ++i) {
        if (!board_.Tile(i).removed) faces.Append(static_cast<unsigned>(board_.Tile(i).face));
    }
    for (int round = 0; round < 20; ++round) faces.Shuffle();
    int next = 0;
    for (int i = 0; i < board_.Count(); ++i) {
        if (!board_.Tile(i).removed) board_.Tile(i).face = static_cast<int32_t>(faces[next++]);
    }
}

}  // namespace BOARD
