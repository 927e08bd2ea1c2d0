// SPDX-License-Identifier: Apache-2.0
#include "ParseXmlProperties.h"

#include "CompareNoCase.h"
#include "ErrorDefinition.h"
#include "RdfException.h"

using namespace PrinterModel;

// Builds the XML reader and loads the text at once, so the caller gets a parser already placed on
// the first property, or one that is already done when the document holds no props.
boost::shared_ptr<IParseProperties> IParseProperties::createPropertyParser(const std::string& model,
                                                                           const std::string& xml) {
    boost::shared_ptr<IParseProperties> parser(new ParseXmlProperties());
    parser->setPropertyString(model, xml);
    return parser;
}

ParseXmlProperties::ParseXmlProperties() = default;
ParseXmlProperties::~ParseXmlProperties() = default;

void ParseXmlProperties::setPropertyString(const std::string& model, const std::string& xml) {
    // The cursors point into the tree that the new parse releases.
    mCategory = Iterator<CcategoryType>();
    mProp = Iterator<CpropType>();
    // Parses first and positions afterwards, because firstProperty reads the model root of the new
    // tree.
    initializeDOM(model, xml);
    firstProperty();
}

void ParseXmlProperties::firstProperty() {
    // Walks the categories of the first properties element under the model root; when there is no
    // category, both cursors stay empty and the walk is done.
    mCategory = getModelRootNode().properties().first().category().all();
    mProp = mCategory ? mCategory->prop().all() : Iterator<CpropType>();
    // Keeps the rule that a valid category cursor always has a valid prop cursor, which
    // isPropertyDone relies on.
    skipEmptyCategories();
}

void ParseXmlProperties::skipEmptyCategories() {
    // Example: categories A (no prop) and B (two props) end on B's first prop; when every
    // remaining category is empty, the last ++mCategory leaves it false and the loop stops.
    while (mCategory && !mProp) {
        if (++mCategory) {
            mProp = mCategory->prop().all();
        }
    }
}

bool ParseXmlProperties::isPropertyDone() const {
    // Only the category cursor needs checking, since skipEmptyCategories never leaves a valid
    // category with an exhausted prop cursor.
    return !mCategory;
}

void ParseXmlProperties::nextProperty() {
    // A prop still left in the current category ends the step here; calling this after the end is
    // a no-op.
    if (isPropertyDone() || ++mProp) {
        return;
    }
    // When no category follows, mCategory turns false and isPropertyDone reports the end.
    if (++mCategory) {
        mProp = mCategory->prop().all();
        skipEmptyCategories();
    }
}

void ParseXmlProperties::goToProperty(const std::string& category, const std::string& property) {
    // Always restarts from the first property, so earlier positioning does not matter; both names
    // match without regard to case and the first match wins.
    for (firstProperty(); !isPropertyDone(); nextProperty()) {
        if (compareNoCase(getCategoryName(), category) &&
            compareNoCase(getPropertyName(), property)) {
            return;
        }
    }
    // After a failed search the cursor is left past the end, so reads must not follow without
    // repositioning.
    throw RdfException(ERROR_PROP_NOT_FOUND, property);
}

std::string ParseXmlProperties::getCategoryName() const {
    // Dereferences the current cursor, so call this and the other property reads only while
    // isPropertyDone is false.
    return mCategory->name().value();
}

std::string ParseXmlProperties::getPropertyName() const {
    return mProp->name().value();
}

std::string ParseXmlProperties::getPrinterModelName() const {
    return getModelRootNode().name().value();
}

CvalueType ParseXmlProperties::currentValue() const {
    CvalueType value = mProp->value().first();
    // A prop with no value element yields a view over no node, caught here before text or setText
    // could touch it.
    if (value.GetNode() == nullptr) {
        throw RdfException(ERROR_PROP_NOT_FOUND, getPropertyName());
    }
    return value;
}

std::string ParseXmlProperties::getValue() const {
    return currentValue().text();
}

void ParseXmlProperties::setValue(const std::string& text) {
    // Writes into the parsed tree, so the change shows up in the next getPropertyString.
    currentValue().setText(text);
}

std::string ParseXmlProperties::getDeviceCode() const {
    CvalueType value = mProp->value().first();
    // An empty string stands for both a missing value element and a missing device_code attribute.
    return value.GetNode() != nullptr && value.device_code().exists() ? value.device_code().value()
                                                                      : std::string();
}

std::string ParseXmlProperties::getPropertyType() const {
    CvalueType value = mProp->value().first();
    return value.GetNode() != nullptr && value.type().exists() ? value.type().value()
                                                               : std::string();
}

bool ParseXmlProperties::isEnabled() const {
    BoolAttribute enabled = mProp->enabled();
    // A prop without the enabled attribute counts as enabled.
    return enabled.exists() ? enabled.value() : true;
}

bool ParseXmlProperties::isPageProperty() const {
    BoolAttribute pageProperty = mProp->page_property();
    // Likewise, a missing page_property attribute counts as true.
    return pageProperty.exists() ? pageProperty.value() : true;
}

std::string ParseXmlProperties::getPropertyString() {
    // Serializes the whole current tree, including edits made through setValue.
    return saveDOMToString();
}
