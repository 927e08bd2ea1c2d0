// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

class AlgebraicSupport;

// Colour index of the coefficient arrays.
enum FacColor { FAC_YELLOW = 0, FAC_MAGENTA = 1, FAC_CYAN = 2, FAC_BLACK = 3, FAC_COLORS = 4 };

// The tone curve used when the model's own is missing or malformed: 255 x (j / 255)^3, rounded.
extern const std::array<uint16_t, 256> kCurveTable;

// The colour coefficients of the model merged with the job's contrast, gamma and balance, in
// units of 1/128, colour order yellow, magenta, cyan, black; plus the tone curve.
class FacData {
public:
    FacData();

    // The model's coefficients and curve.
    void initialize(boost::shared_ptr<AlgebraicSupport> algebraic);
    // Exactly 256 bytes are taken as the curve; anything else is logged and kCurveTable is used.
    void setCurve(const std::vector<unsigned char>& bytes);

    // Each argument outside -100..100 is ignored on its own; black is never changed.
    void mergeContrast(int16_t contrast);
    void mergeGamma(int16_t gamma);
    void mergeBalance(int16_t yellow, int16_t magenta, int16_t cyan);

    int16_t principal[FAC_COLORS];
    int16_t gamma[FAC_COLORS];
    int16_t gray[FAC_COLORS];
    uint16_t curve[256];
};
