// SPDX-License-Identifier: Apache-2.0
#include "ParseXmlColor.h"

#include "CompareNoCase.h"
#include "ErrorDefinition.h"
#include "Logging.h"
#include "RdfException.h"

namespace {

// The low 16 bits of a coefficient, as a signed value.
int16_t narrow(int value) {
    // This keeps bits 0 to 15 and reads them as two's complement. For example, 70000 gives 70000 &
    // 0xFFFF = 4464, 65535 gives 0xFFFF, which becomes 65535 − 65536 = −1, and −2 gives 0xFFFE,
    // which becomes −2.
    uint16_t low = static_cast<uint16_t>(static_cast<unsigned>(value) & 0xFFFFu);
    // The subtraction is done in int, so each result already fits int16_t before the cast, and no
    // out-of-range conversion occurs.
    return low < 0x8000u ? static_cast<int16_t>(low)
                         : static_cast<int16_t>(static_cast<int>(low) - 0x10000);
}

} // namespace

ParseXmlColor::ParseXmlColor() : AlgebraicSupport(), ParseXml(), mCoefficient(), mRibbonType() {}

ParseXmlColor::~ParseXmlColor() {
    // The view goes before the document it points into.
    mCoefficient.reset();
}

// The selection is cleared and the ribbon type kept before loading, so errors name the type and a
// failed call leaves nothing selected.
void ParseXmlColor::setColorPropertyString(const std::string& model, const std::string& ribbonType,
                                           const std::string& xml) {
    mCoefficient.reset();
    mRibbonType = ribbonType;
    initializeReadOnlyDOM(model, xml);
    // The first coefficient that fits wins, whether by its own ribbon type or as the default.
    for (PrinterModel::Iterator<PrinterModel::CcoefficientType> it =
             getModelRootNode().color().first().algebraic().first().coefficient().all();
         it; ++it) {
        std::string type = it->ribbonType().value();
        // Document order decides. If a Default coefficient comes before the one typed "A", a
        // request for "A" gets the Default. An unmatched type with no Default anywhere throws.
        if (compareNoCase(type, ribbonType) || compareNoCase(type, "Default")) {
            mCoefficient.reset(new PrinterModel::CcoefficientType(*it));
            return;
        }
    }
    throw RdfException(ERROR_PROP_RIBBON_NOT_FOUND, ribbonType);
}

// The curve is read from the model, not from the selected coefficient, so it does not depend on
// setColorPropertyString having found one.
void ParseXmlColor::getCurveTableElements(std::vector<unsigned char>& table) const {
    PrinterModel::ChexBinaryType curve =
        getModelRootNode().color().first().algebraic().first().curveTable().first();
    // A model without a curveTable yields an empty table instead of an error.
    if (curve.GetNode() == nullptr) {
        table.clear();
        return;
    }
    // The table is replaced whole, not appended to.
    table = curve.bytes();
}

// Before a successful selection, every coefficient getter fails here with the ribbon error.
const PrinterModel::CcoefficientType& ParseXmlColor::coefficient() const {
    if (!mCoefficient) {
        RDF_LOG("No colour coefficients selected");
        throw RdfException(ERROR_PROP_RIBBON_NOT_FOUND, mRibbonType);
    }
    return *mCoefficient;
}

// An absent set is turned into the ribbon error, with a log line naming which of principal, gamma
// or gray is missing.
PrinterModel::CcoefficientSetType
ParseXmlColor::presentSet(const PrinterModel::CcoefficientSetType& set, const char* element) const {
    if (set.GetNode() == nullptr) {
        RDF_LOG("Colour coefficients for '%s' have no %s", mRibbonType.c_str(), element);
        throw RdfException(ERROR_PROP_RIBBON_NOT_FOUND, mRibbonType);
    }
    return set;
}

PrinterModel::CcoefficientSetType ParseXmlColor::principal() const {
    return presentSet(coefficient().principal().first(), "principal");
}

PrinterModel::CcoefficientSetType ParseXmlColor::gamma() const {
    return presentSet(coefficient().gamma().first(), "gamma");
}

PrinterModel::CcoefficientSetType ParseXmlColor::gray() const {
    return presentSet(coefficient().gray().first(), "gray");
}

// Each getter selects the coefficient, checks its set, then narrows the value to 16 bits. Nothing
// is cached, so every call walks the document again.
int16_t ParseXmlColor::getPrincipalYellow() const {
    return narrow(principal().yellow());
}
int16_t ParseXmlColor::getPrincipalMagenta() const {
    return narrow(principal().magenta());
}
int16_t ParseXmlColor::getPrincipalCyan() const {
    return narrow(principal().cyan());
}
int16_t ParseXmlColor::getPrincipalBlack() const {
    return narrow(principal().black());
}
int16_t ParseXmlColor::getGammaYellow() const {
    return narrow(gamma().yellow());
}
int16_t ParseXmlColor::getGammaMagenta() const {
    return narrow(gamma().magenta());
}
int16_t ParseXmlColor::getGammaCyan() const {
    return narrow(gamma().cyan());
}
int16_t ParseXmlColor::getGammaBlack() const {
    return narrow(gamma().black());
}
int16_t ParseXmlColor::getGrayYellow() const {
    return narrow(gray().yellow());
}
int16_t ParseXmlColor::getGrayMagenta() const {
    return narrow(gray().magenta());
}
int16_t ParseXmlColor::getGrayCyan() const {
    return narrow(gray().cyan());
}
int16_t ParseXmlColor::getGrayBlack() const {
    return narrow(gray().black());
}
