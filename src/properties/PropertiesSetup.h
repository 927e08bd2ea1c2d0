// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "EnumCategory.h"
#include "EnumProperty.h"
#include "IParseProperties.h"
#include "Prop.h"
#include "Properties.h"

// Owns the master copy of one printer model's properties (the parsed model document), writes
// settings into it and builds property snapshots from it.
class PropertiesSetup {
public:
    // Parses the document and selects the first model named exactly `model`; fails with
    // ERROR_PROP_PRINTER_NOT_FOUND or ERROR_PROP_PARSER_INIT.
    PropertiesSetup(const std::string& model, const std::string& xml);
    virtual ~PropertiesSetup();

    PropertiesSetup(const PropertiesSetup&) = delete;
    PropertiesSetup& operator=(const PropertiesSetup&) = delete;

    // A printer-model document whose page properties are laid over the following snapshots;
    // empty for none.
    void setPageProperties(const std::string& xml);

    // A new snapshot: every prop of the model in document order, then Hidden/PrinterModel and
    // MediaSupport/Algebraic, Card, Ribbon, Film, Laminate (the whole document as text), then
    // the page properties.
    boost::shared_ptr<Properties> createProperties() const;

    // The property as the document holds it now; ERROR_PROP_NOT_FOUND when absent.
    Prop getProperty(EnumCategory::Category category, EnumProperty::Property property) const;

    // Writes the value of `prop`, rendered as text, into the document's prop of the same
    // category and name; its type, device code and flags are not written.
    void setProperty(const Prop& prop);

    // All props of the parser's model, in walk order.
    virtual boost::shared_ptr<Properties>
    getAllProperties(boost::shared_ptr<IParseProperties> parser) const;
    // One Prop from the parser's current prop.
    virtual Prop getProperty(boost::shared_ptr<IParseProperties> parser) const;

private:
    void goToProperty(EnumCategory::Category category, EnumProperty::Property property) const;

    // The part of a snapshot that comes from the document: its props, the model name and the
    // document text. Built once and copied into each snapshot while the document reads the same;
    // serialising the document for every snapshot would cost more than the job's own reading.
    boost::shared_ptr<const Properties> documentProperties() const;

    std::string mPageProperties;
    boost::shared_ptr<IParseProperties> mParser;
    mutable boost::shared_ptr<const Properties> mDocumentProperties;
};
