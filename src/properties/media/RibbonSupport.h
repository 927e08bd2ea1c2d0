// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "PanelSupport.h"
#include "Properties.h"

// The ribbon that the job's settings name: its identification and, through a cursor, each of
// its panels in ribbon order.
class RibbonSupport {
public:
    virtual ~RibbonSupport();

    // The panel walk: firstPanel(), then while !isPanelDone(): read, nextPanel().
    virtual void firstPanel() = 0;
    virtual bool isPanelDone() const = 0;
    virtual void nextPanel() = 0;

    // The ribbon's attributes; each the empty text when the document omits it.
    virtual std::string getName() const = 0;
    virtual std::string getOEMPartNumber() const = 0;
    virtual std::string getPartNumber() const = 0;

    // Parses the document, selects the model named exactly `model` and in it the first ribbon
    // whose name equals `ribbonName` ignoring case (else ERROR_PROP_RIBBON_NOT_FOUND), and stands
    // on its first panel.
    virtual void setRibbonPropertyString(const std::string& model, const std::string& ribbonName,
                                         const std::string& xml) = 0;

    virtual std::string getDeviceId() const = 0;
    virtual std::string getGrade() const = 0;

    // The attributes of the panel under the cursor: texts empty and the length 0.0 when absent.
    virtual std::string getPanelColor() const = 0;
    virtual double getPanelLength() const = 0;
    virtual std::string getPanelComposition() const = 0;
    virtual std::string getPanelDeviceId() const = 0;
    // Appends the text of every option of the panel, in document order.
    virtual void getPanelOptions(std::vector<std::string>& options) const = 0;

    // The device id text, and in `id` the decimal number it begins with (0 when none).
    std::string getDeviceId(int& id) const;

    // The panel under the cursor in the driver's vocabulary; unknown words become Unknown.
    PanelSupport getCurrentPanel() const;

    // A reader for the snapshot's DeviceOptions/RibbonType in the snapshot's model, standing on
    // its first panel. Without a MediaSupport/Ribbon document the reader comes back unset.
    static boost::shared_ptr<RibbonSupport>
    createRibbonSupport(boost::shared_ptr<Properties> properties);
};
