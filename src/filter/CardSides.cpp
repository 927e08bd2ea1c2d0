// SPDX-License-Identifier: Apache-2.0
#include "CardSides.h"

CardSides::CardSides(bool bothSides, bool backOnFront, bool backOnly)
    : mTwoSided((bothSides || backOnFront) && !backOnly),
      mFirstSide(mTwoSided && backOnFront ? 1 : 0), mSide(mFirstSide) {}

// A one-sided job stays on side 0; a two-sided one alternates between 0 and 1, so every second
// page opens a card.
void CardSides::next() {
    if (!mTwoSided) {
        return;
    }
    mSide = 1 - mSide;
}
