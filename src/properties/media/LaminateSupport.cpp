// SPDX-License-Identifier: Apache-2.0
#include "LaminateSupport.h"

#include "DeviceIdNumber.h"
#include "ErrorDefinition.h"
#include "ParseXmlLaminate.h"
#include "RdfException.h"
#include "SnapshotValues.h"

LaminateSupport::~LaminateSupport() = default;

// The text is read once through the virtual getDeviceId() and the number is parsed from that same
// copy, so the two cannot disagree. For example, "12AB" gives id 12 and returns "12AB", while text
// with no leading digits gives 0.
std::string LaminateSupport::getDeviceId(int& id) const {
    std::string text = getDeviceId();
    id = leadingDecimalNumber(text);
    return text;
}

boost::shared_ptr<LaminateSupport>
LaminateSupport::createLaminateSupport(boost::shared_ptr<Properties> properties,
                                       EnumLaminatorNumber::LaminatorNumber laminator) {
    // The pointer is checked before any reader is built, so an empty pointer fails with
    // ERROR_INVALID_ARGUMENT and nothing is allocated.
    const Properties& snapshot = snapshotOf(properties);
    boost::shared_ptr<LaminateSupport> reader(new ParseXmlLaminate());
    std::string model;
    std::string laminateName;
    // A snapshot without the model or the type leaves these strings as they were constructed.
    readSnapshotValue(snapshot, EnumCategory::Hidden, EnumProperty::PrinterModel, model);
    // The laminator number is a plain number here: 1 is the first laminator, 0 the second.
    switch (static_cast<int>(laminator)) {
    case 1:
        readSnapshotValue(snapshot, EnumCategory::Lamination1, EnumProperty::Type, laminateName);
        break;
    case 0:
        readSnapshotValue(snapshot, EnumCategory::Lamination2, EnumProperty::Type, laminateName);
        break;
    default:
        // The reader already made is owned by the shared pointer, so it is freed as this exception
        // unwinds.
        throw RdfException(ERROR_PROP_LAMINATE_NOT_FOUND);
    }
    // Without the document no laminate is selected, and the returned reader's getters read through
    // a view over no node.
    if (snapshot.propertyExists(EnumCategory::MediaSupport, EnumProperty::Laminate)) {
        std::string xml;
        readSnapshotValue(snapshot, EnumCategory::MediaSupport, EnumProperty::Laminate, xml);
        reader->setLaminatePropertyString(model, laminateName, xml);
    }
    return reader;
}
