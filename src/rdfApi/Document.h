// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdio>
#include <memory>

#include "PrintLine.h"

class CardSide;
class CommandLanguage;
class MagneticEncoder;
class Properties;
class Ribbon;

// One print job of the RDF API: pages become card sides, and every finished card is written
// in the printer command language, magnetic sections first, then its ribbons.
class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    int StartDocument(boost::shared_ptr<Properties> props, FILE* out);
    int StartPage(boost::shared_ptr<Properties> props);
    int EndPage(boost::shared_ptr<Properties> props);
    int EndDocument(boost::shared_ptr<Properties> props);
    int WritePrintLine(PrintLine* line);
    int WriteMagneticTrack(const char* text, int track);

    // Fails with ERROR_INVALID_ARGUMENT where the core makes no card side at these resolutions
    // (dots per inch across and along the card), before anything is made.
    static void checkResolution(unsigned resolutionX, unsigned resolutionY);

private:
    int endCard(boost::shared_ptr<Properties> props);
    // Adds the side to the ribbon when it was started for this card and is finished.
    void addReadySide(Ribbon& ribbon, CardSide* side, bool ready);
    bool& readyFlagOf(CardSide* side);

    std::unique_ptr<CommandLanguage> mCommandLanguage;
    FILE* mOut;
    std::unique_ptr<MagneticEncoder> mEncoder;
    std::unique_ptr<CardSide> mFrontSide;
    std::unique_ptr<CardSide> mBackSide;
    CardSide* mCurrentSide;
    bool mDuplex;
    bool mFirstSideDone;
    bool mCurrentIsBack;
    bool mDualSided;
    bool mBackOnFront;
    bool mBackSideOnly;
    bool mSplitRibbon;
    // A card whose opening sections were written and whose end is still due.
    bool mCardOpen;
    // The resolution the current card was opened at: its header announces that line width, so
    // every side of it is made and sent at it.
    unsigned mCardResolutionX;
    unsigned mCardResolutionY;
    // Sides started for the current card (a side whose start failed is never finished).
    bool mFrontReady;
    bool mBackReady;
};
