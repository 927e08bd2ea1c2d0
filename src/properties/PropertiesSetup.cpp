// SPDX-License-Identifier: Apache-2.0
#include "PropertiesSetup.h"

#include "EnumPropertyValueType.h"

// Failures of createPropertyParser propagate out of the constructor; mPageProperties starts empty,
// so nothing is laid over until setPageProperties is called.
PropertiesSetup::PropertiesSetup(const std::string& model, const std::string& xml)
    : mParser(IParseProperties::createPropertyParser(model, xml)) {}

PropertiesSetup::~PropertiesSetup() = default;

void PropertiesSetup::setPageProperties(const std::string& xml) {
    mPageProperties = xml;
}

// Reads the parser wherever it is positioned now; the type named in the document decides how the
// value text is parsed, so the Prop's type follows the document.
Prop PropertiesSetup::getProperty(boost::shared_ptr<IParseProperties> parser) const {
    Prop prop(EnumCategory::getEnumCategoryFromString(parser->getCategoryName()),
              EnumProperty::getEnumPropertyFromString(parser->getPropertyName()));
    EnumPropertyValueType::PropertyValueType type =
        EnumPropertyValueType::getEnumPropertyValueTypeFromString(parser->getPropertyType());
    prop.setValue(parser->getValue(), &type);
    prop.setDeviceCode(parser->getDeviceCode());
    prop.setEnabled(parser->isEnabled());
    prop.setPageProperty(parser->isPageProperty());
    return prop;
}

// Walking leaves the parser past its last prop, which is why single reads position it first with
// goToProperty. setProperty replaces a repeated category/name pair in place, so the walk yields
// one Prop per pair.
boost::shared_ptr<Properties>
PropertiesSetup::getAllProperties(boost::shared_ptr<IParseProperties> parser) const {
    boost::shared_ptr<Properties> properties(new Properties());
    for (parser->firstProperty(); !parser->isPropertyDone(); parser->nextProperty()) {
        properties->setProperty(getProperty(parser));
    }
    return properties;
}

namespace {

Prop textProp(EnumCategory::Category category, EnumProperty::Property property,
              const std::string& text) {
    Prop prop(category, property);
    prop.setValue(text);
    return prop;
}

} // namespace

// Served from the cache until setProperty actually changes the document's text; the member is
// mutable so this const method can fill it.
boost::shared_ptr<const Properties> PropertiesSetup::documentProperties() const {
    if (mDocumentProperties) {
        return mDocumentProperties;
    }
    std::string model = mParser->getPrinterModelName();
    boost::shared_ptr<Properties> snapshot = getAllProperties(mParser);
    snapshot->setProperty(textProp(EnumCategory::Hidden, EnumProperty::PrinterModel, model));

    // The media readers each read the document from its text, settings included.
    std::string text = mParser->getPropertyString();
    // All five media props hold the same full document text.
    for (EnumProperty::Property media :
         {EnumProperty::Algebraic, EnumProperty::Card, EnumProperty::Ribbon, EnumProperty::Film,
          EnumProperty::Laminate}) {
        snapshot->setProperty(textProp(EnumCategory::MediaSupport, media, text));
    }
    mDocumentProperties = snapshot;
    return mDocumentProperties;
}

boost::shared_ptr<Properties> PropertiesSetup::createProperties() const {
    // Copying the cached snapshot keeps the page overlay and any changes made by callers out of
    // the cache.
    boost::shared_ptr<Properties> snapshot(new Properties(*documentProperties()));
    const std::string model = mParser->getPrinterModelName();

    // The page document is parsed afresh on each call under the same model name; only props
    // flagged as page properties are laid over, either replacing the same pair or being appended.
    if (!mPageProperties.empty()) {
        boost::shared_ptr<IParseProperties> pageParser =
            IParseProperties::createPropertyParser(model, mPageProperties);
        boost::shared_ptr<Properties> page = getAllProperties(pageParser);
        for (page->firstProp(); !page->isPropDone(); page->nextProp()) {
            Prop prop = page->currentProp();
            if (prop.isPageProperty()) {
                snapshot->setProperty(prop);
            }
        }
    }
    return snapshot;
}

void PropertiesSetup::goToProperty(EnumCategory::Category category,
                                   EnumProperty::Property property) const {
    mParser->goToProperty(EnumCategory::getEnumCategoryString(category),
                          EnumProperty::getEnumPropertyString(property));
}

Prop PropertiesSetup::getProperty(EnumCategory::Category category,
                                  EnumProperty::Property property) const {
    goToProperty(category, property);
    return getProperty(mParser);
}

void PropertiesSetup::setProperty(const Prop& prop) {
    goToProperty(prop.getCategoryEnum(), prop.getPropertyEnum());
    // getValue throws on an empty Prop before anything is written to the document.
    const std::string text = prop.getValue();
    // Compared as text: writing 2.5 renders "2.500000", so a document holding "2.5" counts as
    // changed and the cache is dropped, while one holding "2.500000" keeps it.
    const bool changed = mParser->getValue() != text;
    mParser->setValue(text);
    // Writing the text a value already reads as leaves every read of the document as it was.
    if (changed) {
        mDocumentProperties.reset();
    }
}
