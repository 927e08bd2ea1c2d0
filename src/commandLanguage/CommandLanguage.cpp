// SPDX-License-Identifier: Apache-2.0
#include "CommandLanguage.h"

#include <algorithm>
#include <stdexcept>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "MagneticEncoder.h"
#include "PanelRecordWalk.h"
#include "PanelSectionWriter.h"
#include "PropUtilDeviceOptions.h"
#include "RdfException.h"
#include "Ribbon.h"
#include "SettingReads.h"

namespace {

// Side numbers that go into each panel header; sendPanelData derives them from the ribbon's
// back-side flag.
constexpr int kFrontSide = 1;
constexpr int kBackSide = 2;

// The panel lines of one ribbon panel, read through the ribbon's cursor for that panel.
class RibbonPanelLines : public PanelLineSource {
public:
    // Holds a reference to the ribbon, so the ribbon must outlive this object; sendPanelSections
    // keeps it as a local for the length of one panel.
    RibbonPanelLines(Ribbon& ribbon, int panelIndex) : mRibbon(ribbon), mPanel(panelIndex) {}
    void rewind(int line) override { mRibbon.rewindPanel(mPanel, line); }
    int nextLine(unsigned char* buffer, int size, bool* done) override {
        return mRibbon.getNextRasterLine(mPanel, buffer, size, done);
    }

private:
    Ribbon& mRibbon;
    int mPanel;
};

// Logs a standard exception that stops a ribbon, with its own code, and passes it on as a plain
// failure: the caller learns that the card could not be sent, not which panel detail failed.
[[noreturn]] void rethrowRibbonFailure(const std::exception& e) {
    // The caught exception's type is lost here; only its what() text travels on in the
    // runtime_error.
    RDF_LOG("Caught exception %s , error code: %x", e.what(), RdfException::getErrorCode(e));
    throw std::runtime_error(e.what());
}

} // namespace

// The SPacket is created in the constructor, so its opening packet comes before anything startCard
// writes; mSettings starts default-constructed until startCard or processRibbon reads it.
CommandLanguage::CommandLanguage(FILE* out) : mRibbon(nullptr), mEncoder(nullptr), mOut(out) {
    initSPacket();
}

CommandLanguage::~CommandLanguage() = default;

void CommandLanguage::initSPacket() {
    try {
        // Any standard exception from creating the SPacket, not only bad_alloc, is logged with its
        // own code and then thrown again as ERROR_BAD_ALLOC.
        mSPacket.reset(new SPacket(mOut));
    } catch (const std::exception& e) {
        RDF_LOG("Caught exception %s , error code: %x", e.what(), RdfException::getErrorCode(e));
        throw RdfException(ERROR_BAD_ALLOC);
    }
    mSPacket->initMessageSystem();
    mSPacket->flushMessageSystem(true);
}

int CommandLanguage::updateRibbonProperties(boost::shared_ptr<Properties> props) {
    // The current settings are passed in with the properties, and the result replaces them whole;
    // the return value is always 0.
    mSettings = readPanelSectionSettings(props, mSettings);
    return 0;
}

int CommandLanguage::startCard(boost::shared_ptr<Properties> props, MagneticEncoder* encoder) {
    // Panel settings and SPacket properties are read before any section is sent; the encoder
    // pointer is stored even when null, and processCardEncodingData then returns the error code.
    updateRibbonProperties(props);
    mSPacket->initProperties(props);
    mEncoder = encoder;
    if (mEncoder != nullptr) {
        mEncoder->initMagEncodingProperties(props);
    }
    mSPacket->sendSessionKeys(true);
    mSPacket->sendStartOfPrintJob();
    mSPacket->sendJobInformationSection();
    // Film settings are sent only for retransfer printers; a direct-to-card job skips that
    // section.
    if (!mSPacket->getSettings().directToCard) {
        mSPacket->sendIntFilmSettingsSection();
    }
    sendLamination(true);
    return 0;
}

void CommandLanguage::sendLamination(bool cardStart) {
    // A Solvane laminator gets its own section whatever the lamination side; any other laminator
    // sends a section only for a real side, not None or Unknown.
    if (usesSolvaneLaminator(mSPacket->getSettings())) {
        mSPacket->sendLaminationSectionSolvane(cardStart);
        return;
    }
    const EnumPropertyValue::PropertyValue side = mSPacket->getSettings().lamination.side;
    if (side != EnumPropertyValue::None && side != EnumPropertyValue::Unknown) {
        mSPacket->sendLaminationSectionExtended(cardStart);
    }
}

int CommandLanguage::processCardEncodingData() {
    if (mEncoder == nullptr) {
        return static_cast<int>(ERROR_GENERAL.code);
    }
    return mSPacket->sendMagEncodeSection(mEncoder);
}

int CommandLanguage::endCard() {
    // The closing order mirrors startCard; the end-of-job result is returned, although the flush
    // and closing session key still run after it.
    sendLamination(false);
    const int result = mSPacket->sendEndofJobSection();
    mSPacket->flushMessageSystem(false);
    mSPacket->sendSessionKeys(false);
    return result;
}

int CommandLanguage::processRibbon(boost::shared_ptr<Properties> props, Ribbon* ribbon) {
    // The ribbon pointer is kept for the other panel methods, which all read mRibbon.
    mRibbon = ribbon;
    updateRibbonProperties(props);
    mSPacket->updateRibbonProperties(props);
    // A dual-transfer ribbon goes in two passes, each sending its own panel range and then its
    // image transfer; a nonzero result stops any further pass.
    const int passes = mRibbon->isDualXFer() ? 2 : 1;
    int result = 0;
    try {
        for (int pass = 0; pass < passes; ++pass) {
            result = sendPanelData(props, pass);
            if (result != 0) {
                break;
            }
            if (mSettings.transferFilmType != EnumTransferFilmType::None) {
                result = sendQueueImageTransferSections();
                if (result != 0) {
                    break;
                }
            }
        }
    } catch (const std::exception& e) {
        rethrowRibbonFailure(e);
    }
    return result;
}

int CommandLanguage::sendPanelData(boost::shared_ptr<Properties> props, int pass) {
    // Without dual transfer, one pass covers every panel from 0; getDualXFerPanelCount narrows
    // this to the pass's range, e.g. first 3 and count 2 send panels 3 and 4.
    int first = 0;
    int count = mRibbon->getPanelCount();
    if (mRibbon->isDualXFer()) {
        mRibbon->getDualXFerPanelCount(pass, &first, &count);
    }
    if (count <= 0) {
        return 0;
    }
    int result = 0;
    try {
        // previousSide starts at the first panel's side, so no side change is seen before the
        // first panel is sent.
        int previousSide = mRibbon->isPanelBackSide(first) ? kBackSide : kFrontSide;
        for (int panel = first; panel < first + count; ++panel) {
            const int side = mRibbon->isPanelBackSide(panel) ? kBackSide : kFrontSide;
            // disablePrinting ends the loop at once, so with it set no panel is sent and the
            // result stays 0.
            if (mSettings.disablePrinting) {
                break;
            }
            if (mRibbon->isPanelBlank(panel)) {
                continue;
            }
            // On a retransfer printer a change of side with a split ribbon sends the queued image
            // transfer before the next side's panels.
            if (!mSettings.directToCard && side != previousSide) {
                bool splitRibbon = false;
                SettingReads().read(splitRibbon, PropUtilDeviceOptions(props),
                                    &PropUtilDeviceOptions::getSplitRibbon);
                if (splitRibbon && mSettings.transferFilmType != EnumTransferFilmType::None) {
                    sendQueueImageTransferSections();
                }
            }
            // Only the last panel's result is returned; sendPanelSections either returns 0 or
            // throws.
            result = sendPanelSections(side, panel);
            previousSide = side;
        }
    } catch (const std::exception& e) {
        rethrowRibbonFailure(e);
    }
    return result;
}

bool CommandLanguage::ribbonHasPrintedPanel() const {
    // Scans every panel of the ribbon, not only the current pass's range.
    const int count = mRibbon->getPanelCount();
    for (int panel = 0; panel < count; ++panel) {
        if (!mRibbon->isPanelBlank(panel)) {
            return true;
        }
    }
    return false;
}

int CommandLanguage::sendQueueImageTransferSections() {
    // Image transfer is sent only when printing is on and at least one panel of the ribbon is not
    // blank; the result is always 0.
    if (!mSettings.disablePrinting && ribbonHasPrintedPanel()) {
        mSPacket->sendImageTransferSections(mSettings.dwellTime);
    }
    return 0;
}

int CommandLanguage::blendPrintLines(int panelIndex) {
    // A missing ribbon or an index out of range changes nothing and returns 0; 1 means the lines
    // were blended.
    if (mRibbon == nullptr || panelIndex < 0 || panelIndex >= mRibbon->getPanelCount()) {
        return 0;
    }
    Panel* panel = mRibbon->getPanel(panelIndex);
    const int width = panel->getLineWidth();
    // Lines are paired 0-1, 2-3 and so on, and both lines of a pair get the larger value in each
    // column, e.g. 40 and 200 both become 200; an odd last line stays as it is.
    for (int line = 0; line + 1 < panel->getLineCount(); line += 2) {
        for (int column = 0; column < width; ++column) {
            const unsigned char value =
                std::max(panel->getPixel(line, column), panel->getPixel(line + 1, column));
            panel->setPixel(line, column, value);
            panel->setPixel(line + 1, column, value);
        }
    }
    return 1;
}

int CommandLanguage::sendPanelSections(int side, int panelIndex) {
    const bool retransfer = !mSettings.directToCard;
    const int panelId = mRibbon->getPanelId(panelIndex);
    int firstLine = mRibbon->getPanelFirstLineIndex(panelIndex);

    const PanelIdKind kind = classifyPanelId(panelId);
    const uint16_t topOfForm =
        panelTopOfForm(kind, retransfer, firstLine, mSettings.horizontal, mSettings.resolutionY);
    if (kind == PanelIdKind::Invalid) {
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    if (retransfer) {
        firstLine = 0;
    }
    const int heatCode = mRibbon->getPanelHeatCode(panelIndex);

    // Blending rewrites the panel's pixels in place, before they are read for the sections.
    if (kind == PanelIdKind::BlendableTopOfForm && mSettings.blend) {
        blendPrintLines(panelIndex);
    }
    PanelHeader header;
    header.panelIndex = panelIndex;
    header.side = side;
    header.panelId = panelId;
    header.heatCode = heatCode;
    header.topOfForm = topOfForm;
    RibbonPanelLines lines(*mRibbon, panelIndex);
    // The line compressor is built from the horizontal resolution.
    writePanelSections(*mSPacket, header, lines, firstLine, LineCompressor(mSettings.resolutionX),
                       retransfer);
    return 0;
}
