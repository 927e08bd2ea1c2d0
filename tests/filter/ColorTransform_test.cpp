// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ColorTransform.h"
#include "StderrCapture.h"
#include "TestProfiles.h"

namespace {

// Both printer profiles go through every matching test below.
const char* const kPrinterProfiles[] = {"Ostravine-CP40.icc", "Ostravine-RT60.icc"};

ColorSettings systemMatching(const std::string& printerProfile, int sourceIntent = 0,
                             int printerIntent = 0) {
    ColorSettings settings;
    settings.systemMatching = true;
    settings.sourceProfile = shippedProfile("sRGB.icc");
    settings.printerProfile = printerProfile;
    settings.sourceIntent = sourceIntent;
    settings.printerIntent = printerIntent;
    return settings;
}

std::vector<unsigned char> convert(const ColorTransform& color,
                                   const std::vector<unsigned char>& rgb) {
    // Filling with 0xA5 makes the check fail if the fourth byte of a pixel is not written as 0; n
    // RGB bytes give n / 3 × 4 output bytes.
    std::vector<unsigned char> out(rgb.size() / 3 * 4, 0xA5); // stale bytes of an older line
    applyColorCorrection(color, out.data(), rgb.data(), rgb.size() / 3);
    return out;
}

// Every colour of a grid through the RGB cube (every third value and 255), and every colour
// near black, where the printers' curves are steepest.
std::vector<unsigned char> cubeImage() {
    // Steps 0, 3, …, 252 are 85 values, plus 255 makes 86, so the grid holds 86³ = 636,056 pixels,
    // followed by the 32³ = 32,768 colours with every channel below 32.
    std::vector<int> steps;
    for (int v = 0; v < 255; v += 3) {
        steps.push_back(v);
    }
    steps.push_back(255);
    std::vector<unsigned char> rgb;
    for (int r : steps) {
        for (int g : steps) {
            for (int b : steps) {
                rgb.insert(rgb.end(), {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                       static_cast<unsigned char>(b)});
            }
        }
    }
    for (int r = 0; r < 32; ++r) {
        for (int g = 0; g < 32; ++g) {
            for (int b = 0; b < 32; ++b) {
                rgb.insert(rgb.end(), {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                       static_cast<unsigned char>(b)});
            }
        }
    }
    return rgb;
}

TEST(ColorTransform, WithoutMatchingPixelsAreCopiedWithAZeroFourthByte) {
    // Default settings leave matching off.
    const ColorTransform color = ColorTransform::create(ColorSettings());
    EXPECT_FALSE(color.active());
    EXPECT_EQ(convert(color, {10, 20, 30, 255, 0, 128}),
              (std::vector<unsigned char>{10, 20, 30, 0, 255, 0, 128, 0}));
}

TEST(ColorTransform, ShippedProfilesChangeTheColours) {
    for (const char* printer : kPrinterProfiles) {
        const ColorTransform color =
            ColorTransform::create(systemMatching(shippedProfile(printer)));
        ASSERT_TRUE(color.active()) << printer;
        const std::vector<unsigned char> out = convert(color, {200, 100, 50});
        EXPECT_NE(std::vector<unsigned char>(out.begin(), out.begin() + 3),
                  (std::vector<unsigned char>{200, 100, 50}))
            << printer;
        // The fourth byte of each pixel stays 0 with matching on, too.
        EXPECT_EQ(out[3], 0) << printer;
    }
}

// The conversion the rows are held to, made independently of the filter: a float transform of
// the same profiles and intents, each result limited to 0…1 and rounded as int(v * 255 + 0.5).
std::vector<unsigned char> exactConversion(const ColorSettings& settings,
                                           const std::vector<unsigned char>& rgb) {
    // Both profiles are closed once the transform has been made from them.
    cmsHPROFILE profiles[2] = {cmsOpenProfileFromFile(settings.sourceProfile.c_str(), "r"),
                               cmsOpenProfileFromFile(settings.printerProfile.c_str(), "r")};
    // No black-point compensation and an adaptation state of 1.0 for both profiles, with float
    // input and output.
    cmsBool bpc[2] = {FALSE, FALSE};
    cmsUInt32Number intents[2] = {cmsUInt32Number(settings.sourceIntent),
                                  cmsUInt32Number(settings.printerIntent)};
    cmsFloat64Number adaptation[2] = {1.0, 1.0};
    cmsHTRANSFORM transform =
        cmsCreateExtendedTransform(nullptr, 2, profiles, bpc, intents, adaptation, nullptr, 0,
                                   TYPE_RGB_FLT, TYPE_RGB_FLT, cmsFLAGS_NOCACHE);
    cmsCloseProfile(profiles[0]);
    cmsCloseProfile(profiles[1]);
    EXPECT_NE(transform, nullptr);
    std::vector<float> in(rgb.size()), out(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i) {
        // Bytes are scaled into 0…1 for the float transform.
        in[i] = rgb[i] / 255.0f;
    }
    cmsDoTransform(transform, in.data(), out.data(), static_cast<cmsUInt32Number>(rgb.size() / 3));
    cmsDeleteTransform(transform);
    std::vector<unsigned char> bytes(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i) {
        // Clipping then rounding: 1.2 becomes 1.0 and then 255.5, stored as 255; 0.5 gives 128.
        float v = out[i] < 0.0f ? 0.0f : out[i] > 1.0f ? 1.0f : out[i];
        bytes[i] = static_cast<unsigned char>(static_cast<int>(double(v) * 255.0 + 0.5));
    }
    return bytes;
}

// Rows go through an 8-bit transform; it must give the bytes of the exact conversion within one
// step on every channel.
TEST(ColorTransform, RowsStayWithinOneStepOfTheExactConversion) {
    const std::vector<unsigned char> image = cubeImage();
    const struct {
        int source;
        int printer;
    } intents[] = {{0, 0}, {1, 1}, {2, 3}};
    for (const char* printer : kPrinterProfiles) {
        for (const auto& intent : intents) {
            const ColorSettings settings =
                systemMatching(shippedProfile(printer), intent.source, intent.printer);
            const ColorTransform color = ColorTransform::create(settings);
            ASSERT_TRUE(color.active());
            const std::vector<unsigned char> rows = convert(color, image);
            const std::vector<unsigned char> exact = exactConversion(settings, image);
            int worst = 0;
            size_t worstPixel = 0;
            // The filter's rows hold four bytes per pixel and the exact bytes three, so channel k
            // of pixel i sits at 4i + k and at 3i + k; the worst pixel is kept for the failure
            // message.
            for (size_t i = 0; i < image.size() / 3; ++i) {
                for (int k = 0; k < 3; ++k) {
                    const int difference = std::abs(int(rows[4 * i + k]) - int(exact[3 * i + k]));
                    if (difference > worst) {
                        worst = difference;
                        worstPixel = i;
                    }
                }
                // A nonzero fourth byte on any pixel stops the test at once.
                ASSERT_EQ(rows[4 * i + 3], 0);
            }
            EXPECT_LE(worst, 1) << printer << " intents " << intent.source << "/" << intent.printer
                                << ", worst at pixel " << int(image[3 * worstPixel]) << ","
                                << int(image[3 * worstPixel + 1]) << ","
                                << int(image[3 * worstPixel + 2]);
        }
    }
}

// Single colours (the level settings) take the exact conversion itself.
TEST(ColorTransform, SingleColoursTakeTheExactConversion) {
    const ColorSettings settings = systemMatching(shippedProfile("Ostravine-RT60.icc"), 1, 1);
    const ColorTransform color = ColorTransform::create(settings);
    // Black, the grey 250, a mixed colour and a colour with channels at both ends, all of which
    // must equal the float conversion byte for byte.
    const std::vector<unsigned char> colours = {0, 0, 0, 250, 250, 250, 3, 200, 17, 255, 0, 90};
    const std::vector<unsigned char> exact = exactConversion(settings, colours);
    for (size_t i = 0; i < colours.size(); i += 3) {
        unsigned char rgb[3] = {colours[i], colours[i + 1], colours[i + 2]};
        color.convertExact(rgb);
        EXPECT_EQ(std::vector<unsigned char>(rgb, rgb + 3),
                  std::vector<unsigned char>(exact.begin() + i, exact.begin() + i + 3));
    }
}

TEST(ColorTransform, ExactConversionOfAProfileToItselfKeepsTheBytes) {
    // Matching sRGB to itself must hand back 10, 128, 250 unchanged.
    ColorSettings settings = systemMatching(shippedProfile("sRGB.icc"));
    const ColorTransform color = ColorTransform::create(settings);
    ASSERT_TRUE(color.active());
    unsigned char rgb[3] = {10, 128, 250};
    color.convertExact(rgb);
    EXPECT_EQ(int(rgb[0]), 10);
    EXPECT_EQ(int(rgb[1]), 128);
    EXPECT_EQ(int(rgb[2]), 250);
}

// Profiles that cannot stand at either end of an RGB-to-RGB match, and every other failure,
// switch matching off without a word.
TEST(ColorTransform, AnyProfileFailureSwitchesMatchingOff) {
    const std::string printer = shippedProfile("Ostravine-CP40.icc");
    // One linear curve feeds the grey profile and all three channels of the device link, and is
    // freed once those profiles are made.
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    ProfileFile grey(cmsCreateGrayProfile(cmsD50_xyY(), linear));
    ProfileFile lab(cmsCreateLab4Profile(nullptr));
    ProfileFile link(cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves));
    cmsFreeToneCurve(linear);
    // Starts as a valid sRGB profile file and is then overwritten with plain text, so the file
    // exists but is not a profile.
    ProfileFile notAProfile(cmsCreate_sRGBProfile());
    {
        FILE* file = std::fopen(notAProfile.path().c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("not an ICC profile", file);
        std::fclose(file);
    }

    struct Case {
        const char* name;
        ColorSettings settings;
    };
    ColorSettings none = systemMatching(printer);
    none.systemMatching = false;
    // Out-of-range intents 4 and -1 are among the failures, next to profiles that are missing,
    // empty, unreadable, grey, Lab or a device link.
    std::vector<Case> cases = {
        {"matching None", none},
        {"missing printer profile", systemMatching("/nonexistent/printer.icc")},
        {"no printer profile", systemMatching("")},
        {"not a profile", systemMatching(notAProfile.path())},
        {"grey printer profile", systemMatching(grey.path())},
        {"Lab printer profile", systemMatching(lab.path())},
        {"device link as printer profile", systemMatching(link.path())},
        {"intent 4", systemMatching(printer, 0, 4)},
        {"intent -1", systemMatching(printer, -1, 0)},
    };
    ColorSettings missingSource = systemMatching(printer);
    missingSource.sourceProfile = "/nonexistent/source.icc";
    cases.push_back({"missing source profile", missingSource});
    ColorSettings greySource = systemMatching(printer);
    greySource.sourceProfile = grey.path();
    cases.push_back({"grey source profile", greySource});

    // Each failure must log nothing, leave the transform inactive, copy pixels with a zero fourth
    // byte and pass both level triples through unchanged.
    for (const Case& c : cases) {
        StderrCapture capture;
        const ColorTransform color = ColorTransform::create(c.settings);
        EXPECT_EQ(capture.text(), "") << c.name;
        EXPECT_FALSE(color.active()) << c.name;
        EXPECT_EQ(convert(color, {10, 20, 30}), (std::vector<unsigned char>{10, 20, 30, 0}))
            << c.name;
        const LevelTriple white = matchWhiteLevel(color, {250, 250, 250});
        const LevelTriple black = matchBlackThreshold(color, {20, 30, 40});
        EXPECT_EQ(white.red, 250) << c.name;
        EXPECT_EQ(white.blue, 250) << c.name;
        EXPECT_EQ(black.green, 30) << c.name;
        EXPECT_EQ(black.blue, 40) << c.name;
    }
}

TEST(ColorTransform, UnitClipAndRounding) {
    EXPECT_EQ(unitClip(1.2f), 1.0f);
    EXPECT_EQ(unitClip(-0.1f), 0.0f);
    EXPECT_EQ(unitClip(0.25f), 0.25f);
    EXPECT_EQ(unitToByte(1.2f), 255);
    EXPECT_EQ(unitToByte(-0.1f), 0);
    // 0.5 × 255 + 0.5 is 128.0, giving 128; 2 / 255 gives 2.5, which truncates to 2.
    EXPECT_EQ(unitToByte(0.5f), 128);
    EXPECT_EQ(unitToByte(2.0f / 255.0f), 2);
}

// A match that turns the grey 250 into 245, 252, 240: the white level keeps the smaller value of
// each channel, the black threshold the larger.
TEST(ColorTransform, LevelsKeepTheSmallerWhiteAndTheLargerBlack) {
    const int target[3] = {245, 252, 240};
    // The test profile maps the grey 250 to 245, 252, 240, so each channel of the expected levels
    // can be traced by hand.
    ProfileFile printer(greyMappingProfile(250, target));
    const ColorTransform color = ColorTransform::create(systemMatching(printer.path()));
    ASSERT_TRUE(color.active());

    const LevelTriple white = matchWhiteLevel(color, {250, 250, 250});
    EXPECT_EQ(white.red, 245);
    EXPECT_EQ(white.green, 250);
    EXPECT_EQ(white.blue, 240);
    const LevelTriple black = matchBlackThreshold(color, {250, 250, 250});
    EXPECT_EQ(black.red, 250);
    EXPECT_EQ(black.green, 252);
    EXPECT_EQ(black.blue, 250);
}

} // namespace
