// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "Properties.h"

// One set of colour coefficients, in the order yellow, magenta, cyan, black.
struct ColorCoefficients {
    int16_t yellow;
    int16_t magenta;
    int16_t cyan;
    int16_t black;
};

// The coefficients of the algebraic colour correction for the installed ribbon type, and the
// model's tone curve.
class AlgebraicSupport {
public:
    virtual ~AlgebraicSupport();

    // Replaces the table by the bytes of the model's curve table; empty when the model has none
    // (the colour code then uses its own curve).
    virtual void getCurveTableElements(std::vector<unsigned char>& table) const = 0;

    // Parses the document, selects the model named exactly `model` and in it the first
    // coefficient whose ribbon type equals `ribbonType` or "Default", both ignoring case (else
    // ERROR_PROP_RIBBON_NOT_FOUND).
    virtual void setColorPropertyString(const std::string& model, const std::string& ribbonType,
                                        const std::string& xml) = 0;

    // Each coefficient is read as a 32-bit integer and handed out as its low 16 bits.
    virtual int16_t getPrincipalYellow() const = 0;
    virtual int16_t getPrincipalMagenta() const = 0;
    virtual int16_t getPrincipalCyan() const = 0;
    virtual int16_t getPrincipalBlack() const = 0;
    virtual int16_t getGammaYellow() const = 0;
    virtual int16_t getGammaMagenta() const = 0;
    virtual int16_t getGammaCyan() const = 0;
    virtual int16_t getGammaBlack() const = 0;
    virtual int16_t getGrayYellow() const = 0;
    virtual int16_t getGrayMagenta() const = 0;
    virtual int16_t getGrayCyan() const = 0;
    virtual int16_t getGrayBlack() const = 0;

    ColorCoefficients getPrincipal() const;
    ColorCoefficients getGamma() const;
    ColorCoefficients getGray() const;

    // A reader for the snapshot's DeviceOptions/RibbonType in the snapshot's model. Without a
    // MediaSupport/Algebraic document the reader comes back unset.
    static boost::shared_ptr<AlgebraicSupport>
    createAlgebraicSupport(boost::shared_ptr<Properties> properties);
};
