// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "HeatHistory.h"
#include "HeatHistoryParameters.h"
#include "HeatHistoryReference.h"
#include "RdfException.h"
#include "SnapshotBuilder.h"
#include "StderrCapture.h"
#include "ThermalDiffusion.h"

namespace {

// Builds a property set with the model version in the hidden category and every parameter in the
// standard heat history category, leaving out the property given as skip.
boost::shared_ptr<Properties> snapshot(const HeatHistoryParameters& p, unsigned version = 2,
                                       EnumProperty::Property skip = EnumProperty::Unknown) {
    SnapshotBuilder builder;
    builder.set(EnumCategory::Hidden, EnumProperty::ThermalHistoryVersion, version);
    addHeatHistoryParameters(builder, EnumCategory::HeatHistoryStandard, p, skip);
    return builder.build();
}

// Returns 0 when set-up succeeds and the code of the thrown RdfException otherwise; 16 columns is
// the default buffer width.
uint32_t constructionError(const boost::shared_ptr<Properties>& props, int width = 16) {
    try {
        HeatHistory history(props, width);
    } catch (const RdfException& e) {
        return e.getErrorCode();
    }
    return 0;
}

// With onOff set, pixels are only 0 or 255, with about 100 in 256 of them at 255, as on a resin
// panel; otherwise they take any byte value.
std::vector<uint8_t> randomBitmap(std::mt19937& rng, int width, int lines, bool onOff) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * lines);
    std::uniform_int_distribution<int> value(0, 255);
    for (auto& px : pixels) {
        int v = value(rng);
        px = static_cast<uint8_t>(onOff ? (v < 100 ? 255 : 0) : v);
    }
    return pixels;
}

// Parameters far outside the shipped ones, so that sums and products wrap.
HeatHistoryParameters extremeParameters() {
    // Starting from the sample keeps the buffer pad valid, and every divisor set here is nonzero,
    // so set-up accepts these values.
    HeatHistoryParameters p = HeatHistoryParameters::sample();
    p.flow[0] = INT_MAX;
    p.flow[1] = -INT_MAX;
    p.flow[2] = 1 << 30;
    p.flow[3] = INT_MIN;
    p.flow[4] = 123456789;
    p.flow[5] = -98765;
    p.flow[6] = INT_MAX - 7;
    p.bulkDivider = -3;
    p.energyMultiplier = 1 << 29;
    p.energyOffset = INT_MIN + 5;
    p.resinMultiplier = -(1 << 28);
    p.errorMultiplier = 1 << 27;
    p.compNum = INT_MAX;
    p.compDen = -1;
    p.compOffset = 77777;
    p.compNumR = -(1 << 30);
    p.compDenR = 7;
    p.compOffsetR = INT_MIN;
    p.compSpeedDyesub = 1 << 26;
    p.compSpeedResin = -(1 << 25);
    p.initValueDyesub = INT_MAX;
    p.initValueResin = INT_MIN;
    p.baseEnergy = INT_MAX;
    // The tables are kept at full length, since 31 cell entries or 15 neighbour entries are
    // refused at set-up.
    p.cellHistory.assign(32, 2000000000);
    p.neighborHistory.assign(16, 1500000000);
    return p;
}

HeatHistoryParameters randomParameters(std::mt19937& rng) {
    HeatHistoryParameters p = HeatHistoryParameters::sample();
    // Most coefficients stay within plus or minus 5000; a few take any int, so that sums and
    // products can wrap.
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> small(-5000, 5000);
    for (int& f : p.flow) {
        f = small(rng);
    }
    // Setting the low bit makes each divisor odd and so never zero, a value set-up would refuse.
    p.bulkDivider = small(rng) | 1;
    p.energyMultiplier = small(rng) | 1;
    p.energyOffset = small(rng);
    p.resinMultiplier = small(rng);
    p.errorMultiplier = small(rng);
    p.compNum = any(rng);
    p.compDen = small(rng) | 1;
    p.compOffset = any(rng);
    p.compNumR = small(rng);
    p.compDenR = small(rng) | 1;
    p.compOffsetR = small(rng);
    p.compSpeedDyesub = small(rng);
    p.compSpeedResin = any(rng);
    p.initValueDyesub = any(rng);
    p.initValueResin = small(rng);
    std::uniform_int_distribution<int> entry(0, 300);
    for (int& c : p.cellHistory) {
        c = entry(rng);
    }
    for (int& n : p.neighborHistory) {
        n = entry(rng);
    }
    return p;
}

} // namespace

// The table-driven correction gives exactly the bytes of the plain model, for both model
// versions, both passes, shipped, random and overflowing parameters.
TEST(HeatHistory, MatchesThePlainModelPixelForPixel) {
    // A fixed seed makes the parameters and bitmaps the same on every run, so a failing case
    // repeats.
    std::mt19937 rng(12345);
    const int width = 37;
    const int lines = 10;
    std::vector<HeatHistoryParameters> sets = {HeatHistoryParameters::sample(),
                                               extremeParameters()};
    for (int i = 0; i < 6; ++i) {
        sets.push_back(randomParameters(rng));
    }
    for (const HeatHistoryParameters& p : sets) {
        for (unsigned version : {1u, 2u}) {
            // One object serves all four passes below, so its output may not depend on earlier
            // calls.
            HeatHistory history(snapshot(p, version), width);
            // Both passes run with first column 0 and with first column 6; in the second case
            // columns 0 to 5 lie before the first column.
            for (bool resin : {false, true}) {
                for (int first : {0, 6}) {
                    // Resin passes get on/off bitmaps, while dye-sub passes get any byte values.
                    std::vector<uint8_t> expected = randomBitmap(rng, width, lines, resin);
                    std::vector<uint8_t> actual = expected;
                    referenceHeatHistory(p, version, resin, expected, width, 1, 7, first);
                    if (resin) {
                        history.applyResinHeatHistory(actual.data(), width, 1, 7, first);
                    } else {
                        history.applyDyeSubHeatHistory(actual.data(), width, 1, 7, first);
                    }
                    ASSERT_EQ(expected, actual)
                        << "version " << version << " resin " << resin << " first " << first;
                }
            }
        }
    }
}

TEST(HeatHistory, Version2WithoutDyeSubGainLeavesHeatValuesUnchanged) {
    HeatHistoryParameters p = HeatHistoryParameters::sample();
    p.compSpeedDyesub = 0;
    HeatHistory history(snapshot(p), 20);
    std::mt19937 rng(7);
    std::vector<uint8_t> pixels = randomBitmap(rng, 20, 6, false);
    std::vector<uint8_t> before = pixels;
    history.applyDyeSubHeatHistory(pixels.data(), 20, 0, 5, 0);
    EXPECT_EQ(before, pixels);
}

// On the first line both layers hold their starting energy, so the predicted energy is that
// energy and the level is (T - P * speed - offset) / multiplier.
TEST(HeatHistory, Version1FirstLineOfZerosFollowsTargetAndPredictedEnergy) {
    HeatHistoryParameters p = HeatHistoryParameters::sample();
    p.compNum = 3;
    p.compOffset = 5000;
    p.initValueDyesub = 1000;
    p.compSpeedDyesub = 2;
    p.energyOffset = 0;
    p.energyMultiplier = 20;
    HeatHistory history(snapshot(p, 1), 8);
    std::vector<uint8_t> pixels(8 * 2, 0);
    history.applyDyeSubHeatHistory(pixels.data(), 8, 0, 0, 0);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(150, pixels[x]) << x; // (5000 - 1000 * 2 - 0) / 20
        EXPECT_EQ(0, pixels[8 + x]) << x;
    }
}

// Without a resin gain the written level is the history level itself.
TEST(HeatHistory, ResinPassWritesTheOnlyDataLineOnceWithHistoryLevels) {
    HeatHistoryParameters p = HeatHistoryParameters::sample();
    p.compSpeedResin = 0;
    p.baseEnergy = 100;
    p.cellHistory[2] = 40; // this pixel on, nothing below or above
    p.neighborHistory[8] = 3;
    p.cellHistory[0] = 10; // off, nothing around
    p.neighborHistory[0] = 0;
    p.neighborHistory[2] = 7; // a neighbour on in the line being written
    HeatHistory history(snapshot(p), 6);
    // Lines 0 and 3 lie outside the data lines and keep their bytes.
    std::vector<uint8_t> pixels = {9, 9,   9, 9,   9, 9, //
                                   0, 255, 0, 255, 0, 0, //
                                   9, 9,   9, 9,   9, 9};
    history.applyResinHeatHistory(pixels.data(), 6, 1, 1, 0);
    const uint8_t on = 100 + 40 - 3 - 3;
    // An off pixel takes the lower neighbour level (7 only between two on pixels) when its own
    // cell level (10) is not lower.
    std::vector<uint8_t> expected = {9, 9,  9, 9,  9, 9, //
                                     0, on, 7, on, 0, 0, //
                                     9, 9,  9, 9,  9, 9};
    EXPECT_EQ(expected, pixels);
}

TEST(HeatHistory, DiffusionStepsStayBelowTheirCaps) {
    // Inputs far above the caps come back clamped: to the element cap for the first re4 call and
    // for re6, and to the bulk cap for the second re4 call.
    EXPECT_EQ(thermal::kElementCap,
              thermal::re4(200000, 65000, 200000, 65000, 65000, 1, 4000, 1, 65535));
    EXPECT_EQ(thermal::kBulkCap,
              thermal::re4(3000000, 1048000, 3000000, 1048000, 1048000, 1, 300, 1, 1048575));
    EXPECT_EQ(thermal::kElementCap, thermal::re6(90000, 90000, 90000, 65000, 90000, 90000, 90000,
                                                 6000, 6000, 6000, 6000));
    // No lower bound.
    EXPECT_LT(thermal::re4(-100000, 0, -100000, 0, 0, 1, 4000, 1, 65535), 0);
    // The conductance of the side pair depends on whether the cell is warmer than their mean.
    EXPECT_EQ(1000 + (0 + 1000 * (0 - 2000) + 2000) / 4000,
              thermal::re4(1000, 1000, 1000, 0, 0, 1000, 7, 3, 65535));
    // Sides at 2000 are warmer than the cell, so the factor 3 applies instead: 1000 + 8000 / 4000
    // = 1002.
    EXPECT_EQ(1000 + (0 + 3 * (4000 - 2000) + 2000) / 4000,
              thermal::re4(1000, 1000, 1000, 2000, 2000, 1000, 7, 3, 65535));
}

// The print mode chooses which category the parameters come from.
TEST(HeatHistory, PrintModeChoosesTheParameterCategory) {
    // Fast and Best choose their own categories; Standard, an unknown mode and a missing mode all
    // choose the standard category.
    struct Case {
        const char* mode;
        EnumCategory::Category category;
    };
    const Case cases[] = {{"Fast", EnumCategory::HeatHistoryFast},
                          {"Best", EnumCategory::HeatHistoryBest},
                          {"Standard", EnumCategory::HeatHistoryStandard},
                          {"Other", EnumCategory::HeatHistoryStandard},
                          {nullptr, EnumCategory::HeatHistoryStandard}};
    const EnumCategory::Category all[] = {EnumCategory::HeatHistoryFast,
                                          EnumCategory::HeatHistoryBest,
                                          EnumCategory::HeatHistoryStandard};
    for (const Case& c : cases) {
        // Each run files the parameters in one category only, so set-up succeeds only when it
        // looks in that same category.
        for (EnumCategory::Category filed : all) {
            SnapshotBuilder builder;
            if (c.mode != nullptr) {
                builder.set(EnumCategory::DeviceOptions, EnumProperty::Printmode, c.mode);
            }
            addHeatHistoryParameters(builder, filed, HeatHistoryParameters::sample());
            // Any other category gives the not-found code, since the category looked in then holds
            // no parameters.
            uint32_t expected = filed == c.category ? 0 : ERROR_PROP_NOT_FOUND.code;
            EXPECT_EQ(expected, constructionError(builder.build()))
                << (c.mode ? c.mode : "(none)") << " filed in " << filed;
        }
    }
}

TEST(HeatHistory, EveryMissingParameterFailsSetUp) {
    using namespace EnumProperty;
    // All 26 heat history parameters; the version is not among them because its absence is only
    // logged.
    const Property all[] = {ThermalHistoryBaseEnergy,        ThermalHistoryBufferPad,
                            ThermalHistoryEnergyFlow1,       ThermalHistoryEnergyFlow2,
                            ThermalHistoryEnergyFlow3,       ThermalHistoryEnergyFlow4,
                            ThermalHistoryEnergyFlow5,       ThermalHistoryEnergyFlow6,
                            ThermalHistoryEnergyFlow7,       ThermalHistoryBulkDivider,
                            ThermalHistoryEnergyMultiplier,  ThermalHistoryEnergyOffset,
                            ThermalHistoryResinMultiplier,   ThermalHistoryErrorMultiplier,
                            ThermalHistoryCompNum,           ThermalHistoryCompDen,
                            ThermalHistoryCompOffset,        ThermalHistoryCompNumR,
                            ThermalHistoryCompDenR,          ThermalHistoryCompOffsetR,
                            ThermalHistoryCompSpeedDyesub,   ThermalHistoryCompSpeedResin,
                            ThermalHistoryInitValueDyesub,   ThermalHistoryInitValueResin,
                            ThermalHistoryCellColumnHistory, ThermalHistoryNeighborHistory};
    // Each parameter is left out on its own, and every such case must fail with the not-found code
    // and the same CRIT log line.
    for (Property missing : all) {
        StderrCapture capture;
        capture.allowErrors();
        uint32_t code = constructionError(snapshot(HeatHistoryParameters::sample(), 2, missing));
        std::string log = capture.text();
        EXPECT_EQ(ERROR_PROP_NOT_FOUND.code, code) << missing;
        EXPECT_NE(std::string::npos,
                  log.find("CRIT: Failed to retrieve heat history parameters from properties!"))
            << log;
    }
    // With nothing left out, the sample sets up without error, so each failure above comes from
    // the one missing property.
    EXPECT_EQ(0u, constructionError(snapshot(HeatHistoryParameters::sample())));
}

TEST(HeatHistory, MissingVersionKeepsTheFourNeighbourModel) {
    SnapshotBuilder builder;
    addHeatHistoryParameters(builder, EnumCategory::HeatHistoryStandard,
                             HeatHistoryParameters::sample());
    StderrCapture capture;
    capture.allowErrors();
    // Set-up still succeeds without a version and only logs the retrieval error.
    HeatHistory history(builder.build(), 12);
    std::string log = capture.text();
    EXPECT_NE(std::string::npos,
              log.find("Error retrieving hidden property heat histoty version, code = "));
    std::mt19937 rng(3);
    std::vector<uint8_t> expected = randomBitmap(rng, 12, 4, false);
    std::vector<uint8_t> actual = expected;
    // The output matches the reference run as version 2, so a missing version behaves as version
    // 2.
    referenceHeatHistory(HeatHistoryParameters::sample(), 2, false, expected, 12, 0, 3, 0);
    history.applyDyeSubHeatHistory(actual.data(), 12, 0, 3, 0);
    EXPECT_EQ(expected, actual);
}

// Values that would divide by zero or read past the buffers and tables are refused at set-up,
// like missing ones.
TEST(HeatHistory, UnusableParametersAreRefusedAtSetUp) {
    // Each case changes one parameter of the sample and names the expected set-up code, where 0
    // means success.
    struct Case {
        const char* what;
        unsigned version;
        void (*change)(HeatHistoryParameters&);
        uint32_t expected;
    };
    const uint32_t refused = ERROR_PROP_NOT_FOUND.code;
    // A zero CompDen or CompDenR is refused in either version; a zero EnergyMultiplier or
    // BulkDivider is refused only in version 1, and version 2 accepts it. Buffer pads below 3 and
    // tables shorter than 32 or 16 entries are refused too.
    const Case cases[] = {
        {"CompDen 0", 2, [](HeatHistoryParameters& p) { p.compDen = 0; }, refused},
        {"CompDenR 0", 2, [](HeatHistoryParameters& p) { p.compDenR = 0; }, refused},
        {"EnergyMultiplier 0, v1", 1, [](HeatHistoryParameters& p) { p.energyMultiplier = 0; },
         refused},
        {"EnergyMultiplier 0, v2", 2, [](HeatHistoryParameters& p) { p.energyMultiplier = 0; }, 0},
        {"BulkDivider 0, v1", 1, [](HeatHistoryParameters& p) { p.bulkDivider = 0; }, refused},
        {"BulkDivider 0, v2", 2, [](HeatHistoryParameters& p) { p.bulkDivider = 0; }, 0},
        {"BufferPad 2", 2, [](HeatHistoryParameters& p) { p.bufferPad = 2; }, refused},
        {"BufferPad -5", 2, [](HeatHistoryParameters& p) { p.bufferPad = -5; }, refused},
        {"BufferPad 3", 2, [](HeatHistoryParameters& p) { p.bufferPad = 3; }, 0},
        {"31 cell entries", 2, [](HeatHistoryParameters& p) { p.cellHistory.resize(31); }, refused},
        {"15 neighbour entries", 2, [](HeatHistoryParameters& p) { p.neighborHistory.resize(15); },
         refused},
    };
    for (const Case& c : cases) {
        HeatHistoryParameters p = HeatHistoryParameters::sample();
        c.change(p);
        StderrCapture capture;
        capture.allowErrors();
        uint32_t code = constructionError(snapshot(p, c.version));
        std::string log = capture.text();
        EXPECT_EQ(c.expected, code) << c.what;
        // The CRIT line is required only for the refused cases.
        if (c.expected != 0) {
            EXPECT_NE(std::string::npos, log.find("CRIT: Unusable heat history parameter"))
                << c.what << ": " << log;
        }
    }
}

TEST(HeatHistory, ColumnsBeforeTheFirstAndNegativeFirstColumns) {
    HeatHistory history(snapshot(HeatHistoryParameters::sample()), 10);
    std::mt19937 rng(5);
    std::vector<uint8_t> pixels = randomBitmap(rng, 10, 3, false);
    std::vector<uint8_t> before = pixels;
    // With first column 4, columns 0 to 3 keep their bytes on every line.
    history.applyDyeSubHeatHistory(pixels.data(), 10, 0, 2, 4);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(before[y * 10 + x], pixels[y * 10 + x]);
        }
    }
    std::vector<uint8_t> fromZero = before;
    std::vector<uint8_t> fromNegative = before;
    history.applyDyeSubHeatHistory(fromZero.data(), 10, 0, 2, 0);
    // A negative first column gives the same bytes as column 0.
    history.applyDyeSubHeatHistory(fromNegative.data(), 10, 0, 2, -20);
    EXPECT_EQ(fromZero, fromNegative);
    // A first column past the line changes nothing.
    std::vector<uint8_t> past = before;
    // First column 10 equals the width of 10, so no column is corrected.
    history.applyResinHeatHistory(past.data(), 10, 0, 2, 10);
    EXPECT_EQ(before, past);
}

TEST(HeatHistory, LinesWiderThanTheBuffersAreRefused) {
    // The buffers are set up for 8 columns, so a 9-column line throws instead of being processed.
    HeatHistory history(snapshot(HeatHistoryParameters::sample()), 8);
    std::vector<uint8_t> pixels(9 * 2, 0);
    EXPECT_THROW(history.applyDyeSubHeatHistory(pixels.data(), 9, 0, 1, 0), RdfException);
}

// Any line width up to the buffers', any data lines and first column, buffer pads above the
// minimum, and resin panels holding other values than 0 and 255 (fills, scramble panels): still
// the plain model's bytes.
TEST(HeatHistory, MatchesThePlainModelOnAnyShapeOfPanel) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> small(-3000, 3000);
    // 200 random shapes: the buffer pad cycles through 3 to 7 and the version alternates between 1
    // and 2.
    for (int round = 0; round < 200; ++round) {
        HeatHistoryParameters p = HeatHistoryParameters::sample();
        for (int& f : p.flow) {
            f = small(rng);
        }
        p.bufferPad = 3 + round % 5;
        p.compSpeedDyesub = small(rng);
        p.compSpeedResin = small(rng);
        p.errorMultiplier = small(rng);
        const unsigned version = 1 + round % 2;
        // Widths run from 1 to 70 and line counts from 1 to 9; firstLine and lastLine lie within
        // the panel with firstLine <= lastLine, and first lies inside the line.
        const int width = 1 + static_cast<int>(rng() % 70);
        const int lines = 1 + static_cast<int>(rng() % 9);
        const int firstLine = static_cast<int>(rng() % lines);
        const int lastLine = firstLine + static_cast<int>(rng() % (lines - firstLine));
        const int first = static_cast<int>(rng() % width);
        // The buffers are 0 to 4 columns wider than the line, and the output must still match the
        // plain model.
        HeatHistory history(snapshot(p, version), width + static_cast<int>(rng() % 5));
        for (bool resin : {false, true}) {
            std::vector<uint8_t> actual(static_cast<std::size_t>(width) * lines);
            for (uint8_t& v : actual) {
                // About a third of the pixels are 0 and the rest are any byte, so resin passes
                // also see values other than 0 and 255.
                v = rng() % 3 == 0 ? 0 : static_cast<uint8_t>(rng());
            }
            std::vector<uint8_t> expected = actual;
            referenceHeatHistory(p, version, resin, expected, width, firstLine, lastLine, first);
            if (resin) {
                history.applyResinHeatHistory(actual.data(), width, firstLine, lastLine, first);
            } else {
                history.applyDyeSubHeatHistory(actual.data(), width, firstLine, lastLine, first);
            }
            ASSERT_EQ(expected, actual) << "round " << round << " resin " << resin;
        }
    }
}
