// SPDX-License-Identifier: Apache-2.0
#include "CardSupport.h"

#include <cstdint>

#include "ErrorDefinition.h"
#include "Logging.h"
#include "ParseXmlCard.h"
#include "RdfException.h"
#include "SnapshotValues.h"

namespace {
const unsigned kDefaultResolution = 300;
// Held as 64 bits, so the division in micronsToDeviceUnits is done on the 64-bit product.
const uint64_t kMicronsPerInch = 25400;
} // namespace

// Resolutions are kept as given; a resolution of 0 makes every device conversion return 0.
CardSupport::CardSupport(unsigned resolutionX, unsigned resolutionY)
    : mResolutionX(resolutionX), mResolutionY(resolutionY) {}

CardSupport::~CardSupport() = default;

// Example: an 85600 micrometre length at 300 dpi gives 25,680,000 / 25400 = 1011.02, returned as
// 1011 dots.
unsigned CardSupport::micronsToDeviceUnits(unsigned int microns, unsigned int dpi) const {
    // The resolution comes from the raster header, so the product is checked, not trusted.
    uint64_t product = static_cast<uint64_t>(microns) * dpi;
    // Two 32-bit factors cannot overflow the 64-bit product itself. The limit is checked before
    // dividing, so at 300 dpi any length above 14,316,557 micrometres fails, even though its dot
    // count would fit.
    if (product > UINT32_MAX) {
        RDF_LOG("%u micrometres at %u dpi is out of range", microns, dpi);
        throw RdfException(ERROR_INVALID_ARGUMENT);
    }
    // The quotient is at most UINT32_MAX / 25400, so the cast loses no bits.
    return static_cast<unsigned>(product / kMicronsPerInch);
}

unsigned CardSupport::getDevicePageLength() const {
    return micronsToDeviceUnits(getPageLength(), mResolutionY);
}

unsigned CardSupport::getDevicePageWidth() const {
    return micronsToDeviceUnits(getPageWidth(), mResolutionX);
}

unsigned CardSupport::getDeviceImageAreaLeft() const {
    return micronsToDeviceUnits(getImageAreaLeft(), mResolutionX);
}

unsigned CardSupport::getDeviceImageAreaTop() const {
    return micronsToDeviceUnits(getImageAreaTop(), mResolutionY);
}

unsigned CardSupport::getDeviceImageAreaRight() const {
    return micronsToDeviceUnits(getImageAreaRight(), mResolutionX);
}

unsigned CardSupport::getDeviceImageAreaBottom() const {
    return micronsToDeviceUnits(getImageAreaBottom(), mResolutionY);
}

boost::shared_ptr<CardSupport>
CardSupport::createCardSupport(boost::shared_ptr<Properties> properties) {
    const Properties& snapshot = snapshotOf(properties);
    unsigned resolutionX = kDefaultResolution;
    unsigned resolutionY = kDefaultResolution;
    readSnapshotValue(snapshot, EnumCategory::Hidden, EnumProperty::ResolutionX, resolutionX);
    readSnapshotValue(snapshot, EnumCategory::Hidden, EnumProperty::ResolutionY, resolutionY);
    // The properties, not the snapshot, are passed on, so the other overload takes its own
    // snapshot with snapshotOf.
    return createCardSupport(properties, resolutionX, resolutionY);
}

boost::shared_ptr<CardSupport>
CardSupport::createCardSupport(boost::shared_ptr<Properties> properties, unsigned resolutionX,
                               unsigned resolutionY) {
    const Properties& snapshot = snapshotOf(properties);
    std::string model;
    std::string size;
    readSnapshotValue(snapshot, EnumCategory::Hidden, EnumProperty::PrinterModel, model);
    readSnapshotValue(snapshot, EnumCategory::Card, EnumProperty::Size, size);

    boost::shared_ptr<CardSupport> reader(new ParseXmlCard(resolutionX, resolutionY));
    if (snapshot.propertyExists(EnumCategory::MediaSupport, EnumProperty::Card)) {
        std::string xml;
        readSnapshotValue(snapshot, EnumCategory::MediaSupport, EnumProperty::Card, xml);
        // Any exception from parsing, or from a size that matches no card, leaves this factory
        // uncaught.
        reader->setCardPropertyString(model, size, xml);
    }
    return reader;
}
