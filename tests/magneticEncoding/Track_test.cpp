// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorDefinition.h"
#include "MagneticSettings.h"
#include "RdfException.h"
#include "SnapshotBuilder.h"
#include "StderrCapture.h"
#include "Track.h"

namespace {

std::string readSettingsLogging(Track& track, const SnapshotBuilder& builder, int number) {
    StderrCapture capture;
    capture.allowErrors(); // the caller checks the log
    EXPECT_EQ(track.initTrackProperties(builder.build(), number), 0);
    return capture.text();
}

} // namespace

TEST(TrackTest, HoldsUpToItsCapacityAndKeepsTheTextWhenFull) {
    Track track(512);
    for (int i = 0; i < 512; ++i) {
        EXPECT_EQ(track.addData(static_cast<char>('0' + i % 10)), 0);
    }
    try {
        track.addData('X');
        FAIL() << "no exception";
    } catch (const RdfException& e) {
        EXPECT_EQ(e.getErrorCode(), ERROR_INVALID_ARGUMENT.code);
    }
    std::vector<char> out(512);
    ASSERT_EQ(track.getContent(out.data()), 512);
    EXPECT_EQ(out[0], '0');
    EXPECT_EQ(out[511], '1');
    track.clearData();
    EXPECT_EQ(track.getContent(out.data()), 0);
}

TEST(TrackTest, ConstructorDefaults) {
    Track track(4);
    EXPECT_EQ(track.getEncodingMode(), EnumPropertyValue::ISO);
    EXPECT_EQ(track.getLRCGeneration(), EnumPropertyValue::None);
    EXPECT_EQ(track.getCharacterParity(), EnumPropertyValue::Odd);
}

TEST(TrackTest, ReadsEverySettingOfItsTrack) {
    SnapshotBuilder builder;
    MagneticTrackSettings settings;
    settings.mode = "jis";
    settings.lrc = "Even";
    settings.parity = "Even";
    settings.offset = "Null";
    settings.size = 7;
    settings.density = 128;
    settings.reverseBitOrder = true;
    settings.addLeadingZeros = true;
    addMagneticTrackSettings(builder, 2, settings);
    Track track(512);
    EXPECT_EQ(readSettingsLogging(track, builder, 2), "");
    EXPECT_EQ(track.getEncodingMode(), EnumPropertyValue::JIS);
    EXPECT_EQ(track.getLRCGeneration(), EnumPropertyValue::Even);
    EXPECT_EQ(track.getCharacterParity(), EnumPropertyValue::Even);
    EXPECT_EQ(track.getASCIIOffset(), 0);
    EXPECT_EQ(track.getCharacterSize(), 7u);
    EXPECT_EQ(track.getBitDensity(), 128u);
    EXPECT_TRUE(track.getReverseBitOrder());
    EXPECT_TRUE(track.getAddLeadingZeros());
}

TEST(TrackTest, UnreadableSettingsFallBackWithOneLineEach) {
    SnapshotBuilder empty;
    Track track(512);
    EXPECT_EQ(
        readSettingsLogging(track, empty, 1),
        "CRIT: Error retrieving property: PropUtilMagEncodingTrack::getEncodingMode, code: "
        "e2000001\n"
        "CRIT: Error retrieving property: PropUtilMagEncodingTrack::mLRCGeneration, code: "
        "e2000001\n"
        "CRIT: Error retrieving property: PropUtilMagEncodingTrack::getCharacterParity, code: "
        "e2000001\n"
        "CRIT: Error retrieving property: PropUtilMagEncodingTrack::getASCIIOffset, code: "
        "e2000001\n"
        "CRIT: Error retrieving property: PropUtilMagEncodingTrack::getCharacterSize, code: "
        "e2000001\n"
        "CRIT: Error retrieving property: PropUtilMagEncodingTrack::getBitDensity, code: "
        "e2000001\n"
        "CRIT: Error retrieving property: PropUtilMagEncodingTrack::getReverseBitOrder, code: "
        "e2000001\n"
        "CRIT: Error retrieving property: PropUtilMagEncodingTrack::getAddLeadingZeros, code: "
        "e2000001\n");
    EXPECT_EQ(track.getEncodingMode(), EnumPropertyValue::ISO);
    EXPECT_EQ(track.getLRCGeneration(), EnumPropertyValue::None);
    EXPECT_EQ(track.getCharacterParity(), EnumPropertyValue::Odd);
    EXPECT_EQ(track.getASCIIOffset(), 32);
    EXPECT_EQ(track.getCharacterSize(), 0u);
    EXPECT_EQ(track.getBitDensity(), 210u);
    EXPECT_FALSE(track.getReverseBitOrder());
    EXPECT_FALSE(track.getAddLeadingZeros());
}

TEST(TrackTest, SingleMissingSettingsGiveOneLineAndTheirFallback) {
    SnapshotBuilder builder;
    MagneticTrackSettings settings;
    settings.density = 128;
    settings.parity = "Even";
    settings.missing = {EnumProperty::Density};
    addMagneticTrackSettings(builder, 1, settings);
    Track track(512);
    EXPECT_EQ(readSettingsLogging(track, builder, 1),
              "CRIT: Error retrieving property: PropUtilMagEncodingTrack::getBitDensity, code: "
              "e2000001\n");
    EXPECT_EQ(track.getBitDensity(), 210u);
    EXPECT_EQ(track.getCharacterParity(), EnumPropertyValue::Even);

    SnapshotBuilder noParity;
    settings.missing = {EnumProperty::Parity};
    addMagneticTrackSettings(noParity, 1, settings);
    EXPECT_EQ(
        readSettingsLogging(track, noParity, 1),
        "CRIT: Error retrieving property: PropUtilMagEncodingTrack::getCharacterParity, code: "
        "e2000001\n");
    EXPECT_EQ(track.getCharacterParity(), EnumPropertyValue::Odd);
    EXPECT_EQ(track.getBitDensity(), 128u);
}

TEST(TrackTest, OffsetWordsGiveTheirNumbers) {
    struct Case {
        const char* word;
        int offset;
    };
    static const Case cases[] = {
        {"Zero", 48}, {"Null", 0}, {"Space", 32}, {"True", 32}, {"xyz", 32}};
    for (const Case& c : cases) {
        SnapshotBuilder builder;
        MagneticTrackSettings settings;
        settings.offset = c.word;
        addMagneticTrackSettings(builder, 3, settings);
        Track track(512);
        readSettingsLogging(track, builder, 3);
        EXPECT_EQ(track.getASCIIOffset(), c.offset) << c.word;
    }
}

TEST(TrackTest, TrackNumberChoosesTheCategory) {
    SnapshotBuilder builder;
    for (int number = 1; number <= 3; ++number) {
        MagneticTrackSettings settings;
        settings.density = 100u + static_cast<unsigned>(number);
        addMagneticTrackSettings(builder, number, settings);
    }
    struct Case {
        int number;
        unsigned density;
    };
    static const Case cases[] = {{1, 101}, {2, 102}, {3, 103}, {0, 103}, {7, 103}, {-1, 103}};
    for (const Case& c : cases) {
        Track track(512);
        readSettingsLogging(track, builder, c.number);
        EXPECT_EQ(track.getBitDensity(), c.density) << c.number;
    }
}
