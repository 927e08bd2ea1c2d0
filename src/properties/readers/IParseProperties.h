// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

// Walks and edits the properties (categories and their props) of one selected printer model.
// All getters and setValue act on the current prop of the walk.
class IParseProperties {
public:
    virtual ~IParseProperties() = default;

    // The walk: firstProperty(), then while !isPropertyDone(): read, nextProperty(). Categories
    // without props are passed over; a model without properties gives an empty walk.
    virtual void firstProperty() = 0;
    // Stands on the first prop whose category and prop names equal these ignoring case; else
    // fails with ERROR_PROP_NOT_FOUND naming the property.
    virtual void goToProperty(const std::string& category, const std::string& property) = 0;
    virtual bool isPropertyDone() const = 0;
    virtual void nextProperty() = 0;

    virtual std::string getCategoryName() const = 0;
    // "" when the value carries no device code.
    virtual std::string getDeviceCode() const = 0;
    virtual std::string getPrinterModelName() const = 0;
    virtual std::string getPropertyName() const = 0;
    // The value's text unchanged; a prop without a value fails with ERROR_PROP_NOT_FOUND.
    virtual std::string getValue() const = 0;
    // Replaces the whole content of the prop's value by the text.
    virtual void setValue(const std::string& text) = 0;
    // The whole document as text, every value written so far included.
    virtual std::string getPropertyString() = 0;
    // "" when the value names no type.
    virtual std::string getPropertyType() const = 0;
    // Parses the text, selects the model and stands on its first prop.
    virtual void setPropertyString(const std::string& model, const std::string& xml) = 0;
    // Both true when the prop does not say.
    virtual bool isEnabled() const = 0;
    virtual bool isPageProperty() const = 0;

    // A parser over the model `model` of the text; the failures of setPropertyString pass on.
    static boost::shared_ptr<IParseProperties> createPropertyParser(const std::string& model,
                                                                    const std::string& xml);
};
