// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaughtError.h"
#include "ColorCorrection.h"
#include "ImagingFixture.h"
#include "ModelFiles.h"
#include "StderrCapture.h"
#include "TestPrintLine.h"

using namespace imaging;
using C = EnumCategory::Category;
using P = EnumProperty::Property;

namespace {

// The fixture's coefficients: "Default" is the identity, "Skewed" changes yellow and black.
// Its curve maps every value to itself.
std::vector<unsigned char> corrected(const boost::shared_ptr<Properties>& props,
                                     TestPrintLine line) {
    ColorCorrection correction;
    StderrCapture capture;
    correction.initialize(props);
    // A snapshot that has every setting must make initialize write nothing to standard error.
    EXPECT_EQ("", capture.text());
    // The line is transformed in place, and its bytes are what this returns.
    correction.transformLine(line.get());
    return line.data();
}

} // namespace

TEST(ColorCorrection, IdentityCoefficientsKeepEveryColour) {
    // The three pixels are a colour, pure white, and black with a nonzero fourth byte. Identity
    // coefficients and the identity curve leave all three unchanged.
    TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, 3, 10, 100, 200);
    line.setPixel(1, 255, 255, 255);
    line.setPixel(2, 0, 0, 0, 77);
    EXPECT_EQ(line.data(), corrected(snapshot("YMCKO"), line));
}

TEST(ColorCorrection, KnownValueThroughTheModelsCurveAndCoefficients) {
    // Ink 200, 100, 200 with grey component 100. Contrast 0 makes the yellow principal
    // 128 - 20 = 108, balance -10 its grey 10: 108 x 200 + curve 200 x 20 - 10 x 100 = 24600,
    // >> 7 = 192. Black keeps the model's: 64 x 100 + (10 x 100 x 101) >> 8 = 6794, >> 7 = 53.
    TestPrintLine line = TestPrintLine::rgb(IMAGE_TYPE_COLOR, 2, 55, 155, 55);
    line.setPixel(1, 255, 255, 255, 5); // white with a black byte keeps it
    EXPECT_EQ(
        (std::vector<unsigned char>{55, 155, 255 - 192, 53, 255, 255, 255, 5}),
        corrected(snapshot("Skewed").set(C::ImageColor, P::BalanceYellow, -10).build(), line));
}

TEST(ColorCorrection, JobSettingsReplaceTheInkCoefficients) {
    struct Case {
        int contrast, gamma, yellowBalance;
        int principalYellow, gammaYellow, grayYellow;
    };
    // The yellow principal is 128 + contrast - 20, and the yellow grey is the negated balance, so
    // a balance of 7 gives -7. In the last case the contrast of -100 is used (128 - 100 - 20 = 8),
    // while the gamma and balance fall back to the model's 20 and -10.
    const Case cases[] = {
        {0, 0, 0, 108, 20, 0},         // 128 + 0 - 20; the model's grey is replaced too
        {150, 0, 0, 100, 20, 0},       // contrast out of range: the model's principal stays
        {10, 5, 7, 113, 25, -7},       // 128 + 10 - 20, then gamma 5 moves 5 from principal
        {-100, 101, -101, 8, 20, -10}, // the last two out of range: the model's stay
    };
    for (const Case& c : cases) {
        auto props = snapshot("Skewed")
                         .set(C::ImageColor, P::Contrast, c.contrast)
                         .set(C::ImageColor, P::Gamma, c.gamma)
                         .set(C::ImageColor, P::BalanceYellow, c.yellowBalance)
                         .build();
        ColorCorrection correction;
        correction.initialize(props);
        const FacData& data = correction.getFacData();
        EXPECT_EQ(c.principalYellow, data.principal[FAC_YELLOW]) << c.contrast;
        EXPECT_EQ(c.gammaYellow, data.gamma[FAC_YELLOW]) << c.contrast;
        EXPECT_EQ(c.grayYellow, data.gray[FAC_YELLOW]) << c.contrast;
        // Black keeps the model's coefficients in every case; the job settings change only the ink
        // colours.
        EXPECT_EQ(64, data.principal[FAC_BLACK]);
        EXPECT_EQ(10, data.gamma[FAC_BLACK]);
    }
}

TEST(ColorCorrection, SettingsBeyondSixteenBitsDoNotWrapIntoRange) {
    // Cut to 16 bits, 65546 would become 10, which is in range. The expected 100 shows the full
    // value is range-checked, so the model's principal is kept.
    auto props = snapshot("Skewed").set(C::ImageColor, P::Contrast, 65536 + 10).build();
    ColorCorrection correction;
    correction.initialize(props);
    EXPECT_EQ(100, correction.getFacData().principal[FAC_YELLOW]);
}

TEST(ColorCorrection, MissingSettingsAreLoggedOnce) {
    // The snapshot has a ribbon type but no ImageColor settings, so reading them fails.
    auto props = SnapshotBuilder("Imaging", fixtureXml())
                     .set(C::DeviceOptions, P::RibbonType, "Skewed")
                     .build();
    ColorCorrection correction;
    StderrCapture capture;
    capture.allowErrors();
    correction.initialize(props);
    std::string log = capture.text();
    const std::string message = "Error retrieving image color properties, code = e2000001";
    ASSERT_NE(std::string::npos, log.find(message)) << log;
    // The second search starts just past the first match, so npos there means the message was
    // logged only once.
    EXPECT_EQ(std::string::npos, log.find(message, log.find(message) + 1)) << log;
    // The defaults (0) are merged: 128 + 0 - 20.
    EXPECT_EQ(108, correction.getFacData().principal[FAC_YELLOW]);
}

TEST(ColorCorrection, ModelCurveOfAnotherSizeFallsBack) {
    // This model's curve table has 4 entries instead of 256.
    auto props = SnapshotBuilder("Media", fixtureText("media-model.xml"))
                     .set(C::DeviceOptions, P::RibbonType, "YMCKO")
                     .set(C::ImageColor, P::Contrast, 0)
                     .set(C::ImageColor, P::Gamma, 0)
                     .set(C::ImageColor, P::BalanceYellow, 0)
                     .set(C::ImageColor, P::BalanceMagenta, 0)
                     .set(C::ImageColor, P::BalanceCyan, 0)
                     .build();
    ColorCorrection correction;
    StderrCapture capture;
    capture.allowErrors();
    correction.initialize(props);
    std::string log = capture.text();
    // The wrong size is reported, and the curve then read at index 128 is 32.
    EXPECT_NE(std::string::npos, log.find("CRIT: Curve table size != 256, size = 4")) << log;
    EXPECT_EQ(32, correction.getFacData().curve[128]);
}

TEST(ColorCorrection, OnlyThirtyTwoBitLines) {
    ColorCorrection correction;
    correction.initialize(snapshot("YMCKO"));
    for (int bpp : {1, 8}) {
        // For 1-bit and 8-bit lines, the call must throw an invalid-argument error, log the bpp,
        // and leave the pixel bytes untouched.
        TestPrintLine line(IMAGE_TYPE_COLOR, 8, bpp, std::vector<unsigned char>(8, 0));
        CaughtError error = catchRdfError([&] { correction.transformLine(line.get()); });
        EXPECT_EQ(ERROR_INVALID_ARGUMENT.code, error.code);
        EXPECT_NE(std::string::npos,
                  error.log.find("CRIT: Called with invalid bpp = " + std::to_string(bpp)))
            << error.log;
        EXPECT_EQ(std::vector<unsigned char>(8, 0), line.data());
    }
}
