// Dealing faces onto a freshly loaded layout, and shuffling the faces of the tiles still in play.
#pragma once

#include "board/Board.h"
#include "common/Lists.h"

namespace BOARD {

class BoardDealer {
public:
    explicit BoardDealer(RovizBoard& board) : board_(board) {}

    // Fills the deck list: four of each of 0..26, 31..34 and 39..41, one of each bonus face, then
    // for each of the (N - 144) / 2 extra pairs of a larger layout two copies of a face drawn from 0..26.
    void BuildDeck();
    // Builds the deck, shuffles it once and gives tile i the face at deck position i.
    void DealRandom();
    // Gives tile i the face at deck position i, as the deck stands (boards that must be solvable bring
    // their own face order). Tiles beyond the deck keep their faces.
    void DealDeckInOrder();
    // Shuffles the faces among the tiles not removed; removed tiles keep theirs.
    void ShuffleFaces();

    // The faces to deal, in dealing order; rebuilt for every deal.
    LIST<unsigned int>& Deck() { return deck_; }
    const LIST<unsigned int>& Deck() const { return deck_; }

private:
    RovizBoard& board_;
    LIST<unsigned int> deck_;
};

}  // namespace BOARD
