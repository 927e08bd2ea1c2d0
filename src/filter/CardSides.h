// SPDX-License-Identifier: Apache-2.0
#pragma once

// Which side of the card each page of a job is, as the driver core sees it: a job is two-sided
// exactly when the core makes it so (PrintBothSides or PrintBackonFront, and not PrintBackOnly);
// the pages then alternate between the sides, beginning with the back when the back is printed
// first (PrintBackonFront). Otherwise every page is side 0. Side 0 is the front, 1 the back.
class CardSides {
public:
    CardSides(bool bothSides, bool backOnFront, bool backOnly);

    bool twoSided() const { return mTwoSided; }
    int current() const { return mSide; }
    // Whether the current page begins a card (every page of a one-sided job does).
    bool opensCard() const { return mSide == mFirstSide; }
    // Moves on to the next page.
    void next();

private:
    bool mTwoSided;
    int mFirstSide;
    int mSide;
};
