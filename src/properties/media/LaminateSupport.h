// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "EnumLamination.h"
#include "Properties.h"

// The laminate that the job's settings name for one laminator: its name, device id and part
// numbers.
class LaminateSupport {
public:
    virtual ~LaminateSupport();

    // Parses the document, selects the model named exactly `model` and in it the first laminate
    // whose name equals `laminateName` ignoring case (else ERROR_PROP_LAMINATE_NOT_FOUND).
    virtual void setLaminatePropertyString(const std::string& model,
                                           const std::string& laminateName,
                                           const std::string& xml) = 0;

    // The laminate's attributes; each the empty text when the document omits it.
    virtual std::string getLamName() const = 0;
    virtual std::string getDeviceId() const = 0;
    virtual std::string getPartNumber() const = 0;
    virtual std::string getOEMPartNumber() const = 0;

    // The device id text, and in `id` the decimal number it begins with (0 when none).
    std::string getDeviceId(int& id) const;

    // A reader for the laminate of one laminator: number 1 (Bottom) reads Lamination1/Type,
    // number 0 (Top) Lamination2/Type; any other number fails with
    // ERROR_PROP_LAMINATE_NOT_FOUND. Without a MediaSupport/Laminate document the reader comes
    // back unset.
    static boost::shared_ptr<LaminateSupport>
    createLaminateSupport(boost::shared_ptr<Properties> properties,
                          EnumLaminatorNumber::LaminatorNumber laminator);
};
