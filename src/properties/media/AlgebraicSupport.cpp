// SPDX-License-Identifier: Apache-2.0
#include "AlgebraicSupport.h"

#include "ParseXmlColor.h"
#include "SnapshotValues.h"

AlgebraicSupport::~AlgebraicSupport() = default;

// Each aggregate fills ColorCoefficients in field order, so the getters must stay listed as
// yellow, magenta, cyan, black. Swapping two of them would swap the channels with no error.
ColorCoefficients AlgebraicSupport::getPrincipal() const {
    return {getPrincipalYellow(), getPrincipalMagenta(), getPrincipalCyan(), getPrincipalBlack()};
}

ColorCoefficients AlgebraicSupport::getGamma() const {
    return {getGammaYellow(), getGammaMagenta(), getGammaCyan(), getGammaBlack()};
}

ColorCoefficients AlgebraicSupport::getGray() const {
    return {getGrayYellow(), getGrayMagenta(), getGrayCyan(), getGrayBlack()};
}

boost::shared_ptr<AlgebraicSupport>
AlgebraicSupport::createAlgebraicSupport(boost::shared_ptr<Properties> properties) {
    const Properties& snapshot = snapshotOf(properties);
    std::string model;
    std::string ribbonType;
    readSnapshotValue(snapshot, EnumCategory::Hidden, EnumProperty::PrinterModel, model);
    readSnapshotValue(snapshot, EnumCategory::DeviceOptions, EnumProperty::RibbonType, ribbonType);

    // The concrete reader is created before the document check, so callers get a non-null object
    // even when there is no document.
    boost::shared_ptr<AlgebraicSupport> reader(new ParseXmlColor());
    if (snapshot.propertyExists(EnumCategory::MediaSupport, EnumProperty::Algebraic)) {
        std::string xml;
        readSnapshotValue(snapshot, EnumCategory::MediaSupport, EnumProperty::Algebraic, xml);
        // Any failure, such as an unmatched ribbon type, leaves this factory as an exception,
        // since nothing here catches it.
        reader->setColorPropertyString(model, ribbonType, xml);
    }
    return reader;
}
