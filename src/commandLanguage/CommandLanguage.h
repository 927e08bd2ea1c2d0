// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdio>
#include <memory>

#include "PanelSectionSettings.h"
#include "SPacket.h"

class MagneticEncoder;
class Properties;
class Ribbon;

// Writes the cards of one document in the printer command language: the opening and closing
// sections of each card, its magnetic sections and the panel sections of its ribbons.
class CommandLanguage {
public:
    // A null stream means standard output. The stream of a document starts with an empty flush
    // packet.
    explicit CommandLanguage(FILE* out);
    ~CommandLanguage();
    CommandLanguage(const CommandLanguage&) = delete;
    CommandLanguage& operator=(const CommandLanguage&) = delete;

    // Opens a card: settings, session key, start of job, job information, film settings and
    // lamination. The encoder is borrowed until the next card.
    int startCard(boost::shared_ptr<Properties> props, MagneticEncoder* encoder);
    // The magnetic sections of the card; ERROR_GENERAL's code without an encoder.
    int processCardEncodingData();
    // The panels of one ribbon of the card, in as many transfer passes as the ribbon needs.
    int processRibbon(boost::shared_ptr<Properties> props, Ribbon* ribbon);
    // Closes the card: lamination end, end of job, and the closing session key.
    int endCard();

    int updateRibbonProperties(boost::shared_ptr<Properties> props);
    int sendPanelData(boost::shared_ptr<Properties> props, int pass);
    int sendPanelSections(int side, int panelIndex);
    int sendQueueImageTransferSections();
    int blendPrintLines(int panelIndex);

    const PanelSectionSettings& getSettings() const { return mSettings; }
    SPacket& getSPacket() { return *mSPacket; }

private:
    void initSPacket();
    void sendLamination(bool cardStart);
    bool ribbonHasPrintedPanel() const;

    Ribbon* mRibbon;
    std::unique_ptr<SPacket> mSPacket;
    MagneticEncoder* mEncoder;
    FILE* mOut;
    PanelSectionSettings mSettings;
};
