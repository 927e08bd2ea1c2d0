// SPDX-License-Identifier: Apache-2.0
#include "Document.h"

#include <exception>

#include "CardSide.h"
#include "CommandLanguage.h"
#include "ErrorDefinition.h"
#include "LineCompressor.h"
#include "Logging.h"
#include "MagneticEncoder.h"
#include "PageLimits.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilHidden.h"
#include "RdfException.h"
#include "Ribbon.h"
#include "SettingReads.h"

namespace {

// The resolution of a snapshot; where it cannot be read, the imaging's default of 300 stands.
void readResolution(const boost::shared_ptr<Properties>& props, unsigned& x, unsigned& y) {
    PropUtilHidden hidden(props);
    SettingReads()
        .read(x, hidden, &PropUtilHidden::getResolutionX)
        .read(y, hidden, &PropUtilHidden::getResolutionY);
}

} // namespace

void Document::checkResolution(unsigned resolutionX, unsigned resolutionY) {
    // The panel placement divides by the vertical resolution, which comes from the raster.
    if (resolutionY == 0) {
        RDF_LOG("ResolutionY is 0, the page cannot be printed");
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    // The imaging goes further than the printer's lines: refused here, before a card is opened,
    // not after the whole side has been imaged.
    if (!LineCompressor::codesResolution(resolutionX)) {
        RDF_LOG("ResolutionX is %u dpi, the printer takes lines of %s dpi only", resolutionX,
                PageLimits::kResolutionsAcross);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
}

Document::Document()
    : mOut(nullptr), mCurrentSide(nullptr), mDuplex(false), mFirstSideDone(false),
      mCurrentIsBack(false), mDualSided(false), mBackOnFront(false), mBackSideOnly(false),
      mSplitRibbon(false), mCardOpen(false), mCardResolutionX(0), mCardResolutionY(0),
      mFrontReady(false), mBackReady(false) {}

Document::~Document() {
    mCommandLanguage.reset();
    mFrontSide.reset();
    mBackSide.reset();
    mEncoder.reset();
}

int Document::StartDocument(boost::shared_ptr<Properties> props, FILE* out) {
    PropUtilDeviceOptions options(props);
    mDualSided = false;
    mBackOnFront = false;
    mBackSideOnly = false;
    mSplitRibbon = false;
    // Unreported: the sides that cannot be read are not asked for.
    SettingReads()
        .read(mDualSided, options, &PropUtilDeviceOptions::getPrintBothSides)
        .read(mBackOnFront, options, &PropUtilDeviceOptions::getPrintBackOnFront)
        .read(mBackSideOnly, options, &PropUtilDeviceOptions::getPrintBackSideOnly)
        .read(mSplitRibbon, options, &PropUtilDeviceOptions::getSplitRibbon);

    mCurrentSide = nullptr;
    mFrontSide.reset();
    mBackSide.reset();
    mFrontReady = false;
    mBackReady = false;
    if (mBackSideOnly) {
        mBackSide.reset(new CardSide());
        mDuplex = false;
    } else if (mDualSided || mBackOnFront) {
        mFrontSide.reset(new CardSide());
        mBackSide.reset(new CardSide());
        mDuplex = true;
    } else {
        mFrontSide.reset(new CardSide());
        mDuplex = false;
    }
    mCurrentIsBack = mBackOnFront || mBackSideOnly;
    mFirstSideDone = false;
    mOut = out;
    return 0;
}

int Document::StartPage(boost::shared_ptr<Properties> props) {
    // Until this page's side has started, the page has no side to finish.
    mCurrentSide = nullptr;
    if (!mCommandLanguage) {
        mCommandLanguage.reset(new CommandLanguage(mOut));
    }
    if (!mEncoder) {
        mEncoder.reset(new MagneticEncoder());
    }
    unsigned resolutionX = 300;
    unsigned resolutionY = 300;
    readResolution(props, resolutionX, resolutionY);
    checkResolution(resolutionX, resolutionY);
    // The second page of a duplex card whose first page opened no card opens it: the pages keep
    // alternating between the sides, and this one is still printed.
    if (!mDuplex || !mFirstSideDone || !mCardOpen) {
        mEncoder->clearData();
        mFrontReady = false;
        mBackReady = false;
        mCardOpen = false;
        // A card whose opening failed (its settings could not be read) writes nothing and is
        // never ended.
        mCommandLanguage->startCard(props, mEncoder.get());
        mCardOpen = true;
        mCardResolutionX = resolutionX;
        mCardResolutionY = resolutionY;
    } else if (resolutionX != mCardResolutionX || resolutionY != mCardResolutionY) {
        // Refused before it is imaged: its lines would not fit the card's.
        RDF_LOG("Side at %ux%u dpi on a card opened at %ux%u dpi", resolutionX, resolutionY,
                mCardResolutionX, mCardResolutionY);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    CardSide* side = mCurrentIsBack ? mBackSide.get() : mFrontSide.get();
    if (side != nullptr) {
        bool& ready = readyFlagOf(side);
        ready = false;
        mCurrentSide = side;
        side->startCardSide(props, mCurrentIsBack);
        ready = true;
    }
    return 0;
}

bool& Document::readyFlagOf(CardSide* side) {
    return side == mBackSide.get() ? mBackReady : mFrontReady;
}

int Document::EndPage(boost::shared_ptr<Properties> props) {
    // Before the document's first page there is nothing to end, and the sides keep their order.
    if (!mCommandLanguage) {
        return 0;
    }
    // A page whose side fails to finish still counts as that side: its card is ended as usual,
    // without the side, and the later pages keep their sides. The failure is reported after.
    std::exception_ptr finishFailure;
    if (mCurrentSide != nullptr && readyFlagOf(mCurrentSide)) {
        // A side whose finishing failed is not sent.
        bool& ready = readyFlagOf(mCurrentSide);
        ready = false;
        try {
            mCurrentSide->finalizeProcessing();
            ready = true;
        } catch (...) {
            finishFailure = std::current_exception();
        }
    }
    const bool cardComplete = !mDuplex || mFirstSideDone;
    if (mDuplex) {
        mCurrentIsBack = !mCurrentIsBack;
        mFirstSideDone = !mFirstSideDone;
    }
    if (cardComplete) {
        endCard(props);
    }
    if (finishFailure) {
        std::rethrow_exception(finishFailure);
    }
    return 0;
}

int Document::EndDocument(boost::shared_ptr<Properties> props) {
    if (mDuplex && mFirstSideDone) {
        mDuplex = false;
        endCard(props);
    }
    return 0;
}

int Document::WritePrintLine(PrintLine* line) {
    if (mCurrentSide == nullptr) {
        throw RdfException(ERROR_PAGE_STATUS_INVALID);
    }
    mCurrentSide->writePrintLine(line);
    return 0;
}

int Document::WriteMagneticTrack(const char* text, int track) {
    if (!mEncoder) {
        throw RdfException(ERROR_PAGE_STATUS_INVALID);
    }
    mEncoder->writeData(track, text);
    return 0;
}

void Document::addReadySide(Ribbon& ribbon, CardSide* side, bool ready) {
    if (side != nullptr && ready) {
        ribbon.addCardSide(side);
    }
}

int Document::endCard(boost::shared_ptr<Properties> props) {
    // A card is ended once: after a failure half-way it stays as far as it got.
    if (!mCardOpen || !mCommandLanguage) {
        return 0;
    }
    mCardOpen = false;
    // The panels are sent at the resolution of this snapshot: at any other than the card's, their
    // lines would not have the width its header announced. Such a card is closed without them.
    unsigned resolutionX = 300;
    unsigned resolutionY = 300;
    readResolution(props, resolutionX, resolutionY);
    if (resolutionX != mCardResolutionX || resolutionY != mCardResolutionY) {
        RDF_LOG("Card opened at %ux%u dpi ends at %ux%u dpi", mCardResolutionX, mCardResolutionY,
                resolutionX, resolutionY);
        mCommandLanguage->endCard();
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    std::unique_ptr<Ribbon> first(new Ribbon());
    first->startRibbon(props);
    const int rc = mCommandLanguage->processCardEncodingData();
    if (rc != 0) {
        return rc;
    }
    // One ribbon for both sides only where the imaging accepts a second side on it.
    if (mDuplex && mSplitRibbon && mDualSided) {
        addReadySide(*first, mFrontSide.get(), mFrontReady);
        addReadySide(*first, mBackSide.get(), mBackReady);
        mCommandLanguage->processRibbon(props, first.get());
    } else if (mDuplex) {
        std::unique_ptr<Ribbon> second(new Ribbon());
        second->startRibbon(props);
        addReadySide(*first, mFrontSide.get(), mFrontReady);
        addReadySide(*second, mBackSide.get(), mBackReady);
        mCommandLanguage->processRibbon(props, first.get());
        mCommandLanguage->processRibbon(props, second.get());
    } else {
        addReadySide(*first, mCurrentSide, mCurrentSide != nullptr && readyFlagOf(mCurrentSide));
        mCommandLanguage->processRibbon(props, first.get());
    }
    mCommandLanguage->endCard();
    return rc;
}
