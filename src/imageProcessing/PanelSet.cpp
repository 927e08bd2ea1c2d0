// SPDX-License-Identifier: Apache-2.0
#include "PanelSet.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "HeadSettings.h"
#include "Logging.h"
#include "PanelSupport.h"
#include "PropUtilDeviceOptions.h"
#include "PropUtilHidden.h"
#include "PropUtilImagePosition.h"
#include "PropUtilWhiteLevel.h"
#include "RdfException.h"
#include "SettingReads.h"
#include "SideGeometry.h"

namespace {

// Resolution the horizontal factor in readGeometry divides by, in integer steps: resolutionX 600
// gives factor 2, 450 gives 1.
constexpr unsigned kBaseResolution = 300;
// Device id put on both panels that addResinScramblePanels adds.
constexpr int kResinScrambleDeviceId = 13;

// Linear search of the panel's option list; true on the first match.
bool hasOption(const PanelSupport& panel, EnumPanelOption::PanelOption option) {
    for (unsigned long i = 0; i < panel.getOptionCount(); ++i) {
        if (panel.getOption(i) == option) {
            return true;
        }
    }
    return false;
}

// A rewritable panel with no colour; the black rewritable panel is instead the one isReWritable
// accepts.
bool isErasePanel(const PanelSupport& panel) {
    return panel.getComposition() == EnumPanelComposition::ReWritable &&
           panel.getColor() == EnumPanelColor::None;
}

// Red in the low byte, green next, blue above, the layout convertRGBToGray unpacks; each channel
// must be below 256 or it spills into the next.
uint32_t packPixel(unsigned red, unsigned green, unsigned blue) {
    return red | (green << 8) | (blue << 16);
}

} // namespace

// Starts uninitialized, with white levels 255, so blankThresholdOf gives 0 for every colour until
// readWhiteLevels runs.
PanelSet::PanelSet()
    : mBackSide(false), mLineWidth(0), mHorizontalStart(0), mImageAreaLeft(0), mPageLeft(0),
      mImageTop(0), mImageLines(0), mImageOffset(0), mResinPanelCount(0), mDyeSubPanelCount(0),
      mWhiteThreshold(0), mCurrentLine(0), mLastImageType(0), mUsePrintAreaMask(true),
      mFillOverlay(true), mInitialized(false), mWhiteLevels{255, 255, 255}, mListedPanelCount(0) {}

// Releases panels, masks and error rows through free().
PanelSet::~PanelSet() {
    free();
}

// The cached route is dropped too, because it holds indexes into mPanels.
void PanelSet::free() {
    // Whatever a failed initialize left behind goes as well, so the next one starts clean.
    mErrorRows.release();
    mPrintAreaMask.reset();
    mKPanelAreaMask.reset();
    mPanels.clear();
    mRoute = Route();
    mInitialized = false;
}

// Unlike free, this also sets the last image type back to 0, so the next line of any other type
// restarts the cursor and clears the error rows.
void PanelSet::reset() {
    free();
    mLastImageType = 0;
}

// Panels after i shift down by one, so the cached route is dropped and re-resolved on the next
// appendLine.
std::unique_ptr<Panel> PanelSet::releasePanel(int i) {
    checkPanelIndex(i);
    std::unique_ptr<Panel> panel = std::move(mPanels[static_cast<size_t>(i)]);
    mPanels.erase(mPanels.begin() + i);
    // Panel indexes have moved.
    mRoute = Route();
    return panel;
}

// Starts from the default weights, reads the three hidden luminance levels over them and rebuilds
// the table; failed reads are reported with the given message.
void PanelSet::initializeLuminTable() {
    PropUtilHidden hidden(mProperties);
    unsigned red = LuminanceTable::kDefaultRed;
    unsigned green = LuminanceTable::kDefaultGreen;
    unsigned blue = LuminanceTable::kDefaultBlue;
    SettingReads()
        .read(red, hidden, &PropUtilHidden::getLuminLevelRed)
        .read(green, hidden, &PropUtilHidden::getLuminLevelGreen)
        .read(blue, hidden, &PropUtilHidden::getLuminLevelBlue)
        .report("Error retrieving hidden properties luminosity coefficients, code = %x");
    mLumin.build(red, green, blue);
}

void PanelSet::initializeDitherTable() {
    mDitherMatrix.build();
}

// Unpacks packPixel's layout: white 0xFFFFFF at the default weights sums to 65280, so the gray is
// 255 - 255 = 0.
uint8_t PanelSet::convertRGBToGray(uint32_t pixel) const {
    return mLumin.toGray(uint8_t(pixel), uint8_t(pixel >> 8), uint8_t(pixel >> 16));
}

bool PanelSet::doResinScramble() const {
    return SeparationSettings::readResinScramble(mProperties);
}

// Order matters: the luminance table must exist before readWhiteLevels converts the white point,
// the geometry before panels and masks are sized, and the resin panel count before scramble panels
// are added.
void PanelSet::initialize(boost::shared_ptr<Properties> props, bool backSide) {
    reset();
    PanelSetBase::initialize(props);
    mCardSupport = CardSupport::createCardSupport(props);
    mBackSide = backSide;
    initializeLuminTable();
    initializeDitherTable();

    // Starting value passed to readGeometry, which may overwrite it from the hidden properties;
    // makeRibbonPanels then uses it to turn half-panel lengths into lines.
    unsigned resolutionY = kBaseResolution;
    readGeometry(props, resolutionY);

    bool dualSided = false, backOnFront = false, splitRibbon = false;
    readSideOptions(props, dualSided, backOnFront, splitRibbon);
    readWhiteLevels(props);
    mResinPanelCount = 0;
    mDyeSubPanelCount = 0;
    makeRibbonPanels(backSide, dualSided, backOnFront, splitRibbon, resolutionY);

    readExclusionArea(props);
    // The masks span from the image area's left edge to the end of the head line and have as many
    // lines as the page.
    const int maskWidth = mLineWidth - mImageAreaLeft;
    mPrintAreaMask.reset(new Panel(mPageRect.bottom, maskWidth));
    mKPanelAreaMask.reset(new Panel(mPageRect.bottom, maskWidth));
    // No run of pixels is wider than the image area, which lies inside the head line.
    mErrorRows.allocate(mLineWidth);

    // Fresh settings for each side; only the resin-scramble flag is read here.
    mSettings = SeparationSettings();
    mSettings.resinScramble = SeparationSettings::readResinScramble(props);
    // Scramble panels are added only when at least one resin or black rewritable image panel was
    // taken; their ribbon indexes follow the listed panels.
    if (mResinPanelCount >= 1 && mSettings.resinScramble) {
        addResinScramblePanels(mListedPanelCount);
    }
    // Set last, so an exception earlier leaves the set marked uninitialized.
    mInitialized = true;
}

// Fills the head-line width, the page and image rectangles and the image line count, and puts the
// horizontal start and the line cursor at the image area's top-left.
void PanelSet::readGeometry(const boost::shared_ptr<Properties>& props, unsigned& resolutionY) {
    PropUtilHidden hidden(props);
    const unsigned resolutionX = readResolutionX(hidden);
    SettingReads()
        .read(resolutionY, hidden, &PropUtilHidden::getResolutionY)
        .report("Error retrieving print image vertical resolution, code = %x");
    const SideGeometry geometry = readSideGeometry(props, *mCardSupport, resolutionX, resolutionY);
    mLineWidth = geometry.lineWidth;
    mPageRect = geometry.page;
    mImageRect = geometry.image;
    mImageLines = geometry.imageLines();
    mHorizontalStart = mImageAreaLeft = mImageRect.left;
    mPageLeft = mPageRect.left;
    mImageTop = mImageRect.top;
    mCurrentLine = mImageTop;

    // With resolutionX 600 the factor is 2, so a vertical position of 5 becomes an offset of 10;
    // below 300 the factor is 0 and the offset is 0.
    const unsigned factor = resolutionX / kBaseResolution;
    int vertical = 0;
    SettingReads()
        .read(vertical, PropUtilImagePosition(props), &PropUtilImagePosition::getVertical)
        .report("Error retrieving image position properties, code = %x");
    // An offset beyond the int range would move every pixel of any line off the image area, so
    // holding it to that range changes no pixel and keeps the product defined.
    mImageOffset = int(std::clamp<long long>((long long)vertical * factor, INT_MIN, INT_MAX));
}

void PanelSet::readSideOptions(const boost::shared_ptr<Properties>& props, bool& dualSided,
                               bool& backOnFront, bool& splitRibbon) {
    PropUtilDeviceOptions options(props);
    SettingReads()
        .read(dualSided, options, &PropUtilDeviceOptions::getPrintBothSides)
        .read(backOnFront, options, &PropUtilDeviceOptions::getPrintBackOnFront)
        .read(splitRibbon, options, &PropUtilDeviceOptions::getSplitRibbon)
        .report("Error retrieving device options, code = %x");
}

// Levels above 255 are held to 255; white 255, 255, 255 gives mWhiteThreshold 0 at the default
// weights, so any ink counts as printed on black and Color panels.
void PanelSet::readWhiteLevels(const boost::shared_ptr<Properties>& props) {
    PropUtilWhiteLevel white(props);
    unsigned levels[3] = {255, 255, 255};
    SettingReads()
        .read(levels[0], white, &PropUtilWhiteLevel::getRedLevel)
        .read(levels[1], white, &PropUtilWhiteLevel::getGreenLevel)
        .read(levels[2], white, &PropUtilWhiteLevel::getBlueLevel)
        .report("Error retrieving white level value, code = %x");
    for (int i = 0; i < 3; ++i) {
        mWhiteLevels[i] = uint8_t(std::min(levels[i], 255u));
    }
    mWhiteThreshold =
        convertRGBToGray(packPixel(mWhiteLevels[0], mWhiteLevels[1], mWhiteLevels[2]));
}

// A CMY panel takes the inverse of its own channel's white level (a red level of 250 gives cyan
// threshold 5), black and Color take the gray of the white point, and every other panel takes 0.
int PanelSet::blankThresholdOf(EnumPanelColor::PanelColor color) const {
    switch (color) {
    case EnumPanelColor::Cyan:
        return 255 - mWhiteLevels[0];
    case EnumPanelColor::Magenta:
        return 255 - mWhiteLevels[1];
    case EnumPanelColor::Yellow:
        return 255 - mWhiteLevels[2];
    case EnumPanelColor::Black:
    case EnumPanelColor::Color:
        return mWhiteThreshold;
    default:
        return 0;
    }
}

// Walks the ribbon's panels in order; listed counts each panel walked, taken or not, so a panel's
// ribbon index is its position on the ribbon.
void PanelSet::makeRibbonPanels(bool backSide, bool dualSided, bool backOnFront, bool splitRibbon,
                                unsigned resolutionY) {
    int listed = 0;
    for (mRibbonSupport->firstPanel(); !mRibbonSupport->isPanelDone();
         mRibbonSupport->nextPanel(), ++listed) {
        const PanelSupport support = mRibbonSupport->getCurrentPanel();
        const bool hasSplit = hasOption(support, EnumPanelOption::Split);
        const bool hasHalf = hasOption(support, EnumPanelOption::Half);

        // On a split ribbon the front takes the panels without the Split option and the back
        // those with it; BackOnFront swaps the halves.
        bool take = true;
        if (dualSided && splitRibbon) {
            // Example: front side, no BackOnFront: a panel without Split gives (false == false) !=
            // false, true, and is taken; one with Split is skipped.
            take = (backSide == hasSplit) != backOnFront;
        }
        // A device id already in the set is not taken a second time.
        for (const std::unique_ptr<Panel>& panel : mPanels) {
            if (take && panel->getId() == support.getDeviceId()) {
                take = false;
            }
        }
        // An erase panel is left out when the write-only option is set.
        if (take && isErasePanel(support)) {
            bool writeOnly = false;
            SettingReads()
                .read(writeOnly, PropUtilDeviceOptions(mProperties),
                      &PropUtilDeviceOptions::getWriteOnly)
                .report("Error retrieving device option: write only, code = %x");
            take = !writeOnly;
        }
        if (!take) {
            continue;
        }

        std::unique_ptr<Panel> panel(new Panel(
            mPageRect.bottom, mLineWidth, blankThresholdOf(support.getColor()), listed, backSide));
        if (hasHalf) {
            // A length that is no positive number sets no limit.
            const double lines = support.getPanelLength() * resolutionY + 0.5;
            if (std::isfinite(lines) && support.getPanelLength() > 0) {
                const int maxLines = int(std::min(lines, double(mPageRect.bottom)));
                panel->setMaxPrintLines(maxLines);
            }
        }
        panel->setPanelSupport(support);
        panel->setHalfPanel(hasHalf);
        mPanels.push_back(std::move(panel));

        const Panel* added = mPanels.back().get();
        // Only image panels are counted: resin and black rewritable ones as resin, every other
        // image panel as dye-sub.
        if (added->isImagePanel()) {
            if (added->isResin() || added->isReWritable()) {
                ++mResinPanelCount;
            } else {
                ++mDyeSubPanelCount;
            }
        }
    }
    // Kept so that addResinScramblePanels numbers its panels after every listed one.
    mListedPanelCount = listed;
}

// Both flags start true; PrintOnly clears mFillOverlay, OverlayOnly clears mUsePrintAreaMask, and
// any other value keeps both.
void PanelSet::readExclusionArea(const boost::shared_ptr<Properties>& props) {
    mUsePrintAreaMask = true;
    mFillOverlay = true;
    // Unreadable, it keeps both as they are.
    EnumPropertyValue::PropertyValue area = EnumPropertyValue::PrintAndOverlay;
    SettingReads()
        .read(area,
              [&](EnumPropertyValue::PropertyValue& out) {
                  return PropUtilDeviceOptions(props).getExclusionArea(out, nullptr, mBackSide);
              })
        .report("Error retrieving exclusion area property, code = %x");
    if (area == EnumPropertyValue::PrintOnly) {
        mFillOverlay = false;
    } else if (area == EnumPropertyValue::OverlayOnly) {
        mUsePrintAreaMask = false;
    }
}

// Adds two black resin-scramble panels with consecutive ribbon indexes, the black panels' white
// threshold and no half-length limit; they are not counted in mResinPanelCount.
void PanelSet::addResinScramblePanels(int firstRibbonIndex) {
    for (int i = 0; i < 2; ++i) {
        PanelSupport support;
        support.setColor(EnumPanelColor::Black);
        support.setComposition(EnumPanelComposition::ResinScramble);
        support.setDeviceId(kResinScrambleDeviceId);
        std::unique_ptr<Panel> panel(new Panel(mPageRect.bottom, mLineWidth, mWhiteThreshold,
                                               firstRibbonIndex + i, mBackSide));
        panel->setPanelSupport(support);
        panel->setHalfPanel(false);
        mPanels.push_back(std::move(panel));
    }
}

// Calls the given PanelSetBase index finder with true and returns its index.
int PanelSet::requirePanel(int (PanelSetBase::*finder)(bool) const) const {
    return (this->*finder)(true);
}

// Maps an image type to a rip and up to four panel indexes, looked up once; a colour type whose
// ribbon fits none of the listed layouts leaves rip and panels as Route's defaults.
PanelSet::Route PanelSet::resolveRoute(int imageType) const {
    Route route;
    route.resolved = true;
    route.imageType = imageType;
    switch (imageType) {
    case IMAGE_TYPE_COLOR:
    case IMAGE_TYPE_COLOR_RESIN_BLACK:
        if (isResin1Panel()) {
            route.rip = Rip::Resin1;
            route.panels[0] = requirePanel(&PanelSetBase::getResinPanelIndex);
        } else if (isDyeSub1Panel()) {
            route.rip = Rip::DyeSub1Color;
            route.panels[0] = requirePanel(&PanelSetBase::getDyeSubPanelIndex);
        } else if (isDyeSub3Panel() || isDyeSub4Panel() || isDyeSub3Resin1Panel()) {
            // Panels are stored yellow, magenta, cyan, then the fourth panel when the layout has
            // one.
            route.rip = isDyeSub3Panel()   ? Rip::DyeSub3Color
                        : isDyeSub4Panel() ? Rip::DyeSub4Color
                                           : Rip::DyeSub3Color1Resin;
            route.panels[0] = requirePanel(&PanelSetBase::getYPanelIndex);
            route.panels[1] = requirePanel(&PanelSetBase::getMPanelIndex);
            route.panels[2] = requirePanel(&PanelSetBase::getCPanelIndex);
            if (isDyeSub4Panel()) {
                route.panels[3] = requirePanel(&PanelSetBase::getBlackDyeSubPanelIndex);
            } else if (isDyeSub3Resin1Panel()) {
                route.panels[3] = requirePanel(&PanelSetBase::getResinPanelIndex);
            }
        }
        break;
    case IMAGE_TYPE_RESIN_BLACK:
        route.rip = Rip::Resin1;
        route.panels[0] = requirePanel(&PanelSetBase::getResinPanelIndex);
        break;
    case IMAGE_TYPE_F_PANEL:
        route.rip = Rip::FPanel;
        route.panels[0] = requirePanel(&PanelSetBase::getFPanelIndex);
        break;
    case IMAGE_TYPE_I_PANEL:
        route.rip = Rip::Resin1Mono;
        route.panels[0] = requirePanel(&PanelSetBase::getIPanelIndex);
        break;
    case IMAGE_TYPE_PRINT_AREA_MASK:
        route.rip = Rip::PrintAreaMask;
        break;
    case IMAGE_TYPE_K_PANEL_MASK:
        route.rip = Rip::KPanelAreaMask;
        break;
    case IMAGE_TYPE_RESIN_SCRAMBLE_1:
        route.rip = Rip::Resin1;
        route.panels[0] = requirePanel(&PanelSetBase::getResinScramblePanel1Index);
        break;
    case IMAGE_TYPE_RESIN_SCRAMBLE_2:
        route.rip = Rip::Resin1;
        route.panels[0] = requirePanel(&PanelSetBase::getResinScramblePanel2Index);
        break;
    // An unknown type is logged and rejected before appendLine changes any state.
    default:
        RDF_LOG("Try to append a line of unknown image type %i", imageType);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    return route;
}

int PanelSet::appendLine(PrintLine* line) {
    // The route is looked up before anything changes, so a rejected line leaves the next good
    // one where it would have been.
    if (!mRoute.resolved || line->iImageType != mRoute.imageType) {
        mRoute = resolveRoute(line->iImageType);
    }
    if (line->iImageType != mLastImageType) {
        mCurrentLine = mImageTop;
        mLastImageType = line->iImageType;
        const int areaWidth = mImageRect.right - mImageRect.left;
        mHorizontalStart = mImageRect.left;
        if (line->iWidth > areaWidth) {
            // Centres a line that is wider than the image area on it.
            mHorizontalStart = mImageRect.left - (line->iWidth - areaWidth) / 2;
        }
        // Error rows left by the previous image type must not carry into this one.
        mErrorRows.clear();
    }
    if (mCurrentLine - mImageTop >= mImageLines) {
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    separate(mRoute, line);
    return ++mCurrentLine;
}

void PanelSet::invertLineBytes(PrintLine* line) const {
    // Inverts every byte of the line's stride in place, so the caller's line data changes too.
    const int64_t bytes = printLineStride(line);
    for (int64_t i = 0; i < bytes; ++i) {
        line->pData[i] = static_cast<unsigned char>(~line->pData[i]);
    }
}

// Dispatches on the rip, passing the panel indexes in the order resolveRoute stored them.
void PanelSet::separate(const Route& route, PrintLine* line) {
    const int* p = route.panels;
    switch (route.rip) {
    case Rip::None:
        break;
    case Rip::DyeSub4Color:
        ripDyeSub4Color(p[0], p[1], p[2], p[3], line);
        break;
    case Rip::DyeSub3Color:
        // Past the panel's last line a three-colour line is still counted by appendLine but writes
        // nothing.
        if (mCurrentLine < getPanel(p[0])->getLineCount()) {
            ripDyeSub3Color(p[0], p[1], p[2], line);
        }
        break;
    case Rip::DyeSub3Color1Resin:
        ripDyeSub3Color1Resin(p[0], p[1], p[2], p[3], line);
        break;
    case Rip::DyeSub1Color:
        ripDyeSub1Color(p[0], line);
        break;
    case Rip::Resin1:
        ripResin1(p[0], line);
        break;
    case Rip::FPanel:
        // The invert setting is re-read for every F-panel line, and inversion happens before the
        // line is ripped.
        mSettings.needInvertFPanel(mProperties);
        if (mSettings.invertFPanel) {
            invertLineBytes(line);
        }
        // An F panel goes through the resin rip when its composition is resin, otherwise through
        // the dye-sub one.
        if (getPanel(p[0])->isResin()) {
            ripResin1(p[0], line);
        } else {
            ripDyeSub1(p[0], line);
        }
        break;
    case Rip::Resin1Mono:
        ripResin1Mono(p[0], line);
        break;
    // Mask images go to the two mask panels, which are not in mPanels.
    case Rip::PrintAreaMask:
        ripExclusionary(mPrintAreaMask.get(), line);
        break;
    case Rip::KPanelAreaMask:
        ripExclusionary(mKPanelAreaMask.get(), line);
        break;
    }
}
