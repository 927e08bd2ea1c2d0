// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MagneticTracks.h"
#include "RecordingSink.h"
#include "StderrCapture.h"

namespace {

// Each case pairs a track text with what prepareMagEncodingString must return for it. The cases
// cover %XX hex escapes in either case, %uXXXX escapes whose unit fits in one byte, and malformed,
// truncated or wider escapes, which are kept exactly as written.
TEST(MagneticTracks, DecodingCases) {
    const struct {
        std::string text;
        std::string decoded;
    } cases[] = {
        {"%25THIS%20IS%20A%20TEST%3F", "%THIS IS A TEST?"},
        {"%u0041BC", "ABC"},
        {"%U0041BC", "ABC"},
        {"%u00e9", "\xE9"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%G1", "%G1"},
        {"%2a", "*"},
        {"%2A", "*"},
        {"%%41", "%A"},
        {"%u004", "%u004"},
        {"%u00G1", "%u00G1"},
        {"%u", "%u"},
        {"", ""},
        {"PLAIN;123=456?", "PLAIN;123=456?"},
        // A unit beyond one byte is not decoded: the escape stays as it was.
        {"A%u0141B", "A%u0141B"},
        {"%uFF41", "%uFF41"},
        // A decoded zero byte is kept (such a track is refused before it reaches the core).
        {"AB%00CD", std::string("AB\0CD", 5)},
    };
    for (const auto& c : cases) {
        const std::string decoded = prepareMagEncodingString(c.text);
        EXPECT_EQ(decoded, c.decoded) << c.text;
        // Decoding only ever shortens an escape or leaves it as it is, so no output is longer than
        // its input.
        EXPECT_LE(decoded.size(), c.text.size()) << c.text;
    }
}

// Points a FilterJob at a recording sink and a local exit code, then writes the given texts as
// magnetic tracks. The sink records what the job sends, and the exit code shows whether the job
// failed.
struct TrackRun {
    RecordingSink sink;
    int exitCode = 0;

    void run(const MagneticTrackTexts& tracks) {
        FilterJob job;
        job.sink = &sink;
        job.exitCode = &exitCode;
        writeMagneticTracks(job, tracks);
    }
};

TEST(MagneticTracks, TracksWithDataAreWrittenDecodedInTrackOrder) {
    TrackRun run;
    // The empty second text is skipped, and track numbers are the 1-based positions in the list,
    // so the third text is written as track 3.
    run.run({"%25ABC%3F", "", "123%3D45"});
    EXPECT_EQ(run.sink.tracks,
              (std::vector<std::pair<int, std::string>>{{1, "%ABC?"}, {3, "123=45"}}));
    EXPECT_EQ(run.exitCode, 0);

    TrackRun none;
    none.run({"", "", ""});
    EXPECT_TRUE(none.sink.tracks.empty());
}

// The core takes a track as a C string: one with a zero byte would arrive cut there.
TEST(MagneticTracks, ATrackWithAZeroByteIsRefusedWithAnErrorAndTheOthersAreStillWritten) {
    StderrCapture capture;
    // Errors are expected on stderr here, and the capture keeps them for the checks below.
    capture.allowErrors();
    TrackRun run;
    // "12%0034" decodes to '1', '2', a zero byte, '3', '4', so its zero sits at index 2 and is
    // reported as position 3. "%00" gives position 1.
    run.run({"A", "12%0034", "%00"});
    EXPECT_EQ(run.sink.tracks, (std::vector<std::pair<int, std::string>>{{1, "A"}}));
    EXPECT_EQ(run.exitCode, 1);
    const std::string errors = capture.text();
    EXPECT_NE(errors.find("ERROR: : Magnetic track 2 holds a zero byte at position 3 and is not "
                          "encoded.\n"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("ERROR: : Magnetic track 3 holds a zero byte at position 1 and is not "
                          "encoded.\n"),
              std::string::npos)
        << errors;
}

TEST(MagneticTracks, ARefusedTrackFailsTheJobAndTheOthersAreStillWritten) {
    TrackRun run;
    // The sink refuses track 2 but still records it, so all three tracks appear while the job
    // exits with 1.
    run.sink.refusedTracks = {2};
    run.run({"A", "B", "C"});
    EXPECT_EQ(run.sink.tracks.size(), 3u);
    EXPECT_EQ(run.exitCode, 1);
}

} // namespace
