// SPDX-License-Identifier: Apache-2.0
#include "FacData.h"

#include <algorithm>
#include <array>

#include "AlgebraicSupport.h"
#include "Logging.h"

namespace {

// For example, j = 255 gives (33162750 + 65025) / 130050 = 255, and j = 128 gives 4259329 / 130050
// = 32. The sums stay well inside 32 bits.
constexpr std::array<uint16_t, 256> cubicCurve() {
    std::array<uint16_t, 256> table{};
    for (uint32_t j = 0; j < 256; ++j) {
        // floor(j^3 / 255^2 + 0.5) in integers.
        table[j] = uint16_t((2 * j * j * j + 65025) / 130050);
    }
    return table;
}

bool inMergeRange(int16_t value) {
    return value >= -100 && value <= 100;
}

const int kInkColors[] = {FAC_YELLOW, FAC_MAGENTA, FAC_CYAN};

} // namespace

const std::array<uint16_t, 256> kCurveTable = cubicCurve();

// The defaults are 128/128 principal for the inks, 0 for black and every gamma and grey term, and
// the default cubic curve.
FacData::FacData() : principal{128, 128, 128, 0}, gamma{0, 0, 0, 0}, gray{0, 0, 0, 0}, curve() {
    std::copy(kCurveTable.begin(), kCurveTable.end(), curve);
}

// The support object is dereferenced, so it must not be null. Every coefficient is replaced, and
// the curve goes through setCurve's size check.
void FacData::initialize(boost::shared_ptr<AlgebraicSupport> algebraic) {
    const ColorCoefficients sets[3] = {algebraic->getPrincipal(), algebraic->getGamma(),
                                       algebraic->getGray()};
    int16_t* targets[3] = {principal, gamma, gray};
    for (int k = 0; k < 3; ++k) {
        targets[k][FAC_YELLOW] = sets[k].yellow;
        targets[k][FAC_MAGENTA] = sets[k].magenta;
        targets[k][FAC_CYAN] = sets[k].cyan;
        targets[k][FAC_BLACK] = sets[k].black;
    }
    std::vector<unsigned char> bytes;
    algebraic->getCurveTableElements(bytes);
    setCurve(bytes);
}

void FacData::setCurve(const std::vector<unsigned char>& bytes) {
    if (bytes.size() == 256) {
        std::copy(bytes.begin(), bytes.end(), curve);
        return;
    }
    RDF_LOG("Curve table size != 256, size = %i", int(bytes.size()));
    std::copy(kCurveTable.begin(), kCurveTable.end(), curve);
}

void FacData::mergeContrast(int16_t contrast) {
    if (!inMergeRange(contrast)) {
        return;
    }
    for (int x : kInkColors) {
        // Contrast replaces the model's principal rather than adding to it. For example, contrast
        // 10 with gamma 20 gives principal 118.
        principal[x] = int16_t(128 + contrast - gamma[x]);
    }
}

void FacData::mergeGamma(int16_t value) {
    if (!inMergeRange(value)) {
        return;
    }
    // Gamma moves weight from the principal term, so principal plus gamma stays the same. For
    // example, gamma 20 and principal 108 with value 10 become 30 and 98.
    for (int x : kInkColors) {
        gamma[x] = int16_t(gamma[x] + value);
        principal[x] = int16_t(principal[x] - value);
    }
}

void FacData::mergeBalance(int16_t yellow, int16_t magenta, int16_t cyan) {
    if (inMergeRange(yellow)) {
        // Balance replaces the model's grey term with the negated setting. For example, yellow
        // balance 15 gives gray[FAC_YELLOW] = -15.
        gray[FAC_YELLOW] = int16_t(-yellow);
    }
    if (inMergeRange(magenta)) {
        gray[FAC_MAGENTA] = int16_t(-magenta);
    }
    if (inMergeRange(cyan)) {
        gray[FAC_CYAN] = int16_t(-cyan);
    }
}
