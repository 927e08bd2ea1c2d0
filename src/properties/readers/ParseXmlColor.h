// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AlgebraicSupport.h"
#include "ParseXml.h"
#include "binding/PrinterModel.h"

// Colour coefficients and the tone curve read from the `color`/`algebraic` element of the
// printer-model document.
class ParseXmlColor : public AlgebraicSupport, private ParseXml {
public:
    ParseXmlColor();
    ~ParseXmlColor() override;

    void getCurveTableElements(std::vector<unsigned char>& table) const override;
    void setColorPropertyString(const std::string& model, const std::string& ribbonType,
                                const std::string& xml) override;

    // A selected coefficient without the set read from (or no coefficient selected at all)
    // fails with ERROR_PROP_RIBBON_NOT_FOUND naming the ribbon type.
    int16_t getPrincipalYellow() const override;
    int16_t getPrincipalMagenta() const override;
    int16_t getPrincipalCyan() const override;
    int16_t getPrincipalBlack() const override;
    int16_t getGammaYellow() const override;
    int16_t getGammaMagenta() const override;
    int16_t getGammaCyan() const override;
    int16_t getGammaBlack() const override;
    int16_t getGrayYellow() const override;
    int16_t getGrayMagenta() const override;
    int16_t getGrayCyan() const override;
    int16_t getGrayBlack() const override;

private:
    PrinterModel::CcoefficientSetType principal() const;
    PrinterModel::CcoefficientSetType gamma() const;
    PrinterModel::CcoefficientSetType gray() const;
    const PrinterModel::CcoefficientType& coefficient() const;
    PrinterModel::CcoefficientSetType presentSet(const PrinterModel::CcoefficientSetType& set,
                                                 const char* element) const;

    std::unique_ptr<PrinterModel::CcoefficientType> mCoefficient;
    std::string mRibbonType;
};
