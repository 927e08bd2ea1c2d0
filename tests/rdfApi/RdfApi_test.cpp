// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ErrorDefinition.h"
#include "InternalApiHandle.h"
#include "MemoryStream.h"
#include "ModelFiles.h"
#include "Rdf.h"
#include "StderrCapture.h"

namespace {

// The model the fixture's handle and the create-failure cases are made for.
const char kDirectModel[] = "Ostravine CP40";

// Error definitions hold unsigned codes while the API returns int, so comparisons go through this
// cast.
int code(const ErrorDefinition& error) {
    return static_cast<int>(error.code);
}

// One handle on the sample models, destroyed with the fixture.
class RdfApiTest : public testing::Test {
protected:
    void SetUp() override {
        // The text is read once and kept static, so the pointer passed to RdfCreateHandle stays
        // valid for every test in the process.
        static const std::string models = sampleModelsText();
        // ASSERT ends SetUp on failure, so no test body runs with a null handle.
        ASSERT_EQ(RdfCreateHandle(&mHandle, models.c_str(), kDirectModel), 0);
        ASSERT_NE(mHandle, nullptr);
    }
    void TearDown() override {
        // Tests that destroy the handle themselves set mHandle to null so it is not destroyed
        // twice.
        if (mHandle != nullptr) {
            EXPECT_EQ(RdfDestroyHandle(mHandle), 0);
        }
    }

    std::string get(const char* category, const char* property) {
        // The zero-filled 128-byte buffer means a failing read, which is recorded by EXPECT_EQ,
        // still returns an empty string rather than garbage.
        char buffer[128] = {};
        unsigned size = sizeof(buffer);
        EXPECT_EQ(RdfGetPropertyValue(mHandle, category, property, buffer, &size), 0);
        return buffer;
    }

    InternalApiHandle* mHandle = nullptr;
};

// Calls every entry point that takes a handle; returns their results and all they logged.
struct EveryCall {
    std::vector<int> results;
    std::string log;
};

// Every argument apart from the handle is usable, so the handle alone decides each result. The
// thirteen results come in the order listed, and RdfDestroyHandle comes last so the earlier calls
// all see the same handle.
EveryCall callEveryEntryPoint(InternalApiHandle* handle) {
    EveryCall calls;
    char buffer[8];
    unsigned size = sizeof(buffer);
    unsigned columns = 0;
    unsigned lines = 0;
    unsigned char pixels[4] = {};
    // One 32-bit colour pixel: the four bytes of pixels.
    PrintLine line = {1, 1, 0, 0, 32, IMAGE_TYPE_COLOR, pixels};
    // The capture is opened before any call, so calls.log holds everything the calls wrote to
    // standard error.
    StderrCapture capture;
    calls.results = {RdfEnableLogging(handle, 31, stderr),
                     RdfDisableLogging(handle),
                     RdfSetPropertyValue(handle, "Hidden", "ResolutionX", "300"),
                     RdfGetPropertyValue(handle, "Hidden", "ResolutionX", buffer, &size),
                     RdfGetCardSideSize(handle, 300, 300, &columns, &lines),
                     RdfStartDocument(handle, nullptr),
                     RdfStartPage(handle, nullptr),
                     RdfWriteMagneticTrack(handle, "1", 1),
                     RdfWritePrintLine(handle, &line),
                     RdfEndPage(handle),
                     RdfEndDocument(handle),
                     RdfLogPrint(handle, 8, "%s", "file", 1, "function", "text"),
                     RdfDestroyHandle(handle)};
    calls.log = capture.text();
    return calls;
}

} // namespace

TEST(RdfApiHandles, NullHandleIsRejectedEverywhereWithoutAWord) {
    EveryCall calls = callEveryEntryPoint(nullptr);
    for (size_t i = 0; i < calls.results.size(); ++i) {
        EXPECT_EQ(calls.results[i], code(ERROR_HANDLE_INVALID)) << i;
    }
    EXPECT_EQ(calls.log, "");
}

TEST_F(RdfApiTest, DamagedOrForeignHandlesAreRejected) {
    InternalApiHandle* record = mHandle;
    // Flipping one bit of the second guard word damages the handle. Every entry point must then
    // refuse it with the same code and write nothing.
    record->guard2 ^= 1;
    EveryCall calls = callEveryEntryPoint(mHandle);
    for (size_t i = 0; i < calls.results.size(); ++i) {
        EXPECT_EQ(calls.results[i], code(ERROR_HANDLE_INVALID)) << i;
    }
    EXPECT_EQ(calls.log, "");
    // The bit is flipped back so that the handle is whole again for the rest of the test and for
    // TearDown.
    record->guard2 ^= 1;

    // A copy with intact guard words is still not a handle the API made.
    InternalApiHandle copy = *mHandle;
    // The copy's contents match the real handle, guard words included, and only its address
    // differs. Its rejection shows the check does not rest on the record's contents alone.
    EXPECT_EQ(RdfDisableLogging(&copy), code(ERROR_HANDLE_INVALID));
    EXPECT_EQ(RdfDisableLogging(mHandle), 0);
}

TEST_F(RdfApiTest, DestroyedHandleIsNotUsableAgain) {
    InternalApiHandle* handle = mHandle;
    // mHandle is cleared first so TearDown does not destroy the handle a second time.
    mHandle = nullptr;
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    EXPECT_EQ(RdfDestroyHandle(handle), code(ERROR_HANDLE_INVALID));
    EXPECT_EQ(RdfStartDocument(handle, nullptr), code(ERROR_HANDLE_INVALID));
}

TEST(RdfApiHandles, CreateFailuresLeaveTheCallersPointer) {
    static const std::string models = sampleModelsText();
    // A sentinel that is never dereferenced: any failing create that wrote to the caller's pointer
    // would change it.
    InternalApiHandle* const untouched = reinterpret_cast<InternalApiHandle*>(0x1234);
    struct Case {
        const char* xml;
        const char* model;
        int expected;
    } cases[] = {{nullptr, kDirectModel, code(ERROR_GENERAL)},
                 {models.c_str(), nullptr, code(ERROR_GENERAL)},
                 {models.c_str(), "Ostravine cp40", code(ERROR_PROP_PRINTER_NOT_FOUND)}};
    for (const Case& c : cases) {
        InternalApiHandle* handle = untouched;
        StderrCapture capture;
        capture.allowErrors();
        EXPECT_EQ(RdfCreateHandle(&handle, c.xml, c.model), c.expected);
        capture.stop();
        EXPECT_EQ(handle, untouched);
    }
    StderrCapture capture;
    capture.allowErrors();
    // With nowhere to store the handle, the call returns a code of its own, distinct from the one
    // for a null document or model.
    EXPECT_EQ(RdfCreateHandle(nullptr, models.c_str(), kDirectModel), code(ERROR_INVALID_ARGUMENT));
    capture.stop();
}

TEST_F(RdfApiTest, StateErrorsAreReturnedWithoutLogging) {
    unsigned char pixels[4] = {};
    PrintLine line = {1, 1, 0, 0, 32, IMAGE_TYPE_COLOR, pixels};
    StderrCapture capture;
    // With no document open, page operations report the document state, while line and track
    // writes report the page state.
    EXPECT_EQ(RdfStartPage(mHandle, nullptr), code(ERROR_DOCUMENT_STATUS_INVALID));
    EXPECT_EQ(RdfEndPage(mHandle), code(ERROR_DOCUMENT_STATUS_INVALID));
    EXPECT_EQ(RdfWritePrintLine(mHandle, &line), code(ERROR_PAGE_STATUS_INVALID));
    EXPECT_EQ(RdfWriteMagneticTrack(mHandle, "1", 1), code(ERROR_PAGE_STATUS_INVALID));
    EXPECT_EQ(RdfEndDocument(mHandle), code(ERROR_DOCUMENT_STATUS_INVALID));
    // Of these five refusals, only RdfEndPage writes anything, and that is its exit-code line.
    EXPECT_EQ(capture.text(), "RdfEndPage ExitCode: e1000021\n");

    MemoryStream out;
    ASSERT_EQ(RdfStartDocument(mHandle, out.file()), 0);
    // Opening a document does not open a page, so lines are still refused.
    EXPECT_EQ(RdfWritePrintLine(mHandle, &line), code(ERROR_PAGE_STATUS_INVALID));
    StderrCapture again;
    // Ending a page that was never started succeeds here and logs exit code 0.
    EXPECT_EQ(RdfEndPage(mHandle), 0);
    EXPECT_EQ(again.text(), "RdfEndPage ExitCode: 0\n");
    EXPECT_EQ(RdfEndDocument(mHandle), 0);
    // A second RdfEndDocument is accepted as well.
    EXPECT_EQ(RdfEndDocument(mHandle), 0);
}

TEST_F(RdfApiTest, AfterEndPageThePageIsClosed) {
    MemoryStream out;
    ASSERT_EQ(RdfStartDocument(mHandle, out.file()), 0);
    ASSERT_EQ(RdfStartPage(mHandle, nullptr), 0);
    StderrCapture capture;
    EXPECT_EQ(RdfEndPage(mHandle), 0);
    capture.stop();
    unsigned char pixels[4] = {};
    PrintLine line = {1, 1, 0, 0, 32, IMAGE_TYPE_COLOR, pixels};
    // Once the page has ended, the page state is closed and print lines are refused again.
    EXPECT_EQ(RdfWritePrintLine(mHandle, &line), code(ERROR_PAGE_STATUS_INVALID));
    EXPECT_EQ(RdfEndDocument(mHandle), 0);
}

// Page properties that cannot be read fail their page only: the end of that page and of the
// document read the model without them.
TEST_F(RdfApiTest, UnreadablePagePropertiesDoNotOutliveTheirPage) {
    MemoryStream out;
    ASSERT_EQ(RdfStartDocument(mHandle, out.file()), 0);
    StderrCapture capture;
    capture.allowErrors();
    // The unclosed fragment makes the page's properties fail to parse, yet the document stays
    // usable: both ends below still succeed.
    EXPECT_EQ(RdfStartPage(mHandle, "<printer"), code(ERROR_PROP_PARSER_INIT));
    EXPECT_EQ(RdfEndPage(mHandle), 0);
    EXPECT_EQ(RdfEndDocument(mHandle), 0);
    const std::string log = capture.text();
    // The exit-code line proves RdfEndPage ran to completion despite the failed start.
    EXPECT_NE(log.find("RdfEndPage ExitCode: 0\n"), std::string::npos) << log;
}

TEST_F(RdfApiTest, UnknownPropertiesFailWithOneCaughtExceptionLine) {
    struct Case {
        const char* category;
        const char* property;
        const char* line;
    } cases[] = {
        {"Hidden", "NoSuchProperty",
         "CRIT: Caught exception Property 'Unknown' not found , error code: e2000001\n"},
        {"NoSuchCategory", "ResolutionX",
         "CRIT: Caught exception Property 'ResolutionX' not found , error code: e2000001\n"},
    };
    for (const Case& c : cases) {
        StderrCapture capture;
        capture.allowErrors();
        EXPECT_EQ(RdfSetPropertyValue(mHandle, c.category, c.property, "1"),
                  code(ERROR_PROP_NOT_FOUND));
        EXPECT_EQ(capture.text(), c.line);
        char buffer[8];
        unsigned size = sizeof(buffer);
        StderrCapture again;
        again.allowErrors();
        EXPECT_EQ(RdfGetPropertyValue(mHandle, c.category, c.property, buffer, &size),
                  code(ERROR_PROP_NOT_FOUND));
        EXPECT_EQ(again.text(), c.line);
    }
    // The failed sets wrote nothing: ResolutionX still reads 300.
    EXPECT_EQ(get("Hidden", "ResolutionX"), "300");
}

TEST_F(RdfApiTest, NamesMatchWithoutRegardToCase) {
    EXPECT_EQ(RdfSetPropertyValue(mHandle, "hidden", "resolutionx", "600"), 0);
    EXPECT_EQ(get("HIDDEN", "ResolutionX"), "600");
    EXPECT_EQ(get("DeviceOptions", "DualSided"), "false");
    EXPECT_EQ(RdfSetPropertyValue(mHandle, "DeviceOptions", "DualSided", "true"), 0);
    EXPECT_EQ(get("DeviceOptions", "DualSided"), "true");
    EXPECT_EQ(RdfSetPropertyValue(mHandle, "ImageTransfer", "Temperature", "180.25"), 0);
    // A floating-point value is read back with six decimals, so 180.25 becomes "180.250000";
    // booleans read back as "false" and "true".
    EXPECT_EQ(get("ImageTransfer", "Temperature"), "180.250000");
}

TEST_F(RdfApiTest, GetPropertyValueNeedsRoomForTheTerminator) {
    ASSERT_EQ(RdfSetPropertyValue(mHandle, "Hidden", "ResolutionX", "600"), 0);
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    // "600" needs 4 bytes with its terminator. A size of 3 fails and leaves both size and buffer
    // untouched; a size of 4 succeeds and size stays 4.
    unsigned size = 3;
    EXPECT_EQ(RdfGetPropertyValue(mHandle, "Hidden", "ResolutionX", buffer, &size),
              code(ERROR_BUFFER_TOO_SMALL));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(buffer[0], 'x');
    size = 4;
    EXPECT_EQ(RdfGetPropertyValue(mHandle, "Hidden", "ResolutionX", buffer, &size), 0);
    EXPECT_STREQ(buffer, "600");
    EXPECT_EQ(size, 4u);
}

TEST_F(RdfApiTest, NullArgumentsAreErrorsNotCrashes) {
    char buffer[8];
    unsigned size = sizeof(buffer);
    StderrCapture capture;
    capture.allowErrors();
    // A null buffer or size pointer reports an invalid argument, while null name, value or format
    // strings report a general error.
    EXPECT_EQ(RdfGetPropertyValue(mHandle, "Hidden", "ResolutionX", nullptr, &size),
              code(ERROR_INVALID_ARGUMENT));
    EXPECT_EQ(RdfGetPropertyValue(mHandle, "Hidden", "ResolutionX", buffer, nullptr),
              code(ERROR_INVALID_ARGUMENT));
    EXPECT_EQ(RdfGetPropertyValue(mHandle, nullptr, "ResolutionX", buffer, &size),
              code(ERROR_GENERAL));
    EXPECT_EQ(RdfSetPropertyValue(mHandle, "Hidden", "ResolutionX", nullptr), code(ERROR_GENERAL));
    EXPECT_EQ(RdfLogPrint(mHandle, 8, nullptr, "file", 1, "function"), code(ERROR_GENERAL));
    MemoryStream out;
    ASSERT_EQ(RdfStartDocument(mHandle, out.file()), 0);
    ASSERT_EQ(RdfStartPage(mHandle, nullptr), 0);
    EXPECT_EQ(RdfWriteMagneticTrack(mHandle, nullptr, 1), code(ERROR_GENERAL));
    EXPECT_EQ(RdfWritePrintLine(mHandle, nullptr), code(ERROR_INVALID_ARGUMENT));
    // Track number 4 is refused as an invalid argument, while track 1 is accepted everywhere else
    // in this file.
    EXPECT_EQ(RdfWriteMagneticTrack(mHandle, "1", 4), code(ERROR_INVALID_ARGUMENT));
    capture.stop();
}

TEST_F(RdfApiTest, LoggingPassesThroughTheHandle) {
    // A null stream is accepted, and the line logged below still reaches standard error.
    EXPECT_EQ(RdfEnableLogging(mHandle, 31, nullptr), 0);
    StderrCapture capture;
    // Level 8 lines carry an "INFO: " prefix, and the format's arguments are expanded, here to
    // "page 3 of five".
    EXPECT_EQ(RdfLogPrint(mHandle, 8, "page %d of %s", "src/cardweave", 12, "main", 3, "five"), 0);
    const std::string log = capture.text();
    EXPECT_NE(log.find("INFO: "), std::string::npos) << log;
    EXPECT_NE(log.find("page 3 of five"), std::string::npos) << log;
    EXPECT_EQ(RdfDisableLogging(mHandle), 0);
}

// The size the core gives for a card side at a resolution is what it takes: a page of as many
// colour lines as the side has lines prints, one more is refused. A resolution the printer does
// not take has no side.
TEST(RdfApiCardSide, ASideTakesTheLinesItsSizeGivesAndNoMore) {
    struct Case {
        const char* model;
        unsigned resolutionX;
        unsigned resolutionY;
        unsigned columns;
        unsigned lines;
    };
    // Columns follow the X resolution and lines follow Y. For example, 300x600 takes its 626
    // columns from 300 and its 2000 lines from 600.
    const Case cases[] = {
        {"Ostravine CP40", 300, 300, 626, 1001},  {"Ostravine CP40", 600, 600, 1252, 2000},
        {"Ostravine CP40", 300, 600, 626, 2000},  {"Ostravine RT60", 300, 300, 637, 1011},
        {"Ostravine RT60", 600, 600, 1275, 2022},
    };
    static const std::string models = sampleModelsText();
    for (const Case& c : cases) {
        const std::string label = std::string(c.model) + " " + std::to_string(c.resolutionX) + "x" +
                                  std::to_string(c.resolutionY);
        InternalApiHandle* handle = nullptr;
        ASSERT_EQ(RdfCreateHandle(&handle, models.c_str(), c.model), 0) << label;
        unsigned columns = 0;
        unsigned lines = 0;
        EXPECT_EQ(RdfGetCardSideSize(handle, c.resolutionX, c.resolutionY, &columns, &lines), 0)
            << label;
        EXPECT_EQ(columns, c.columns) << label;
        EXPECT_EQ(lines, c.lines) << label;

        // The page is printed at the same resolution the size was asked for, so both values are
        // set before the document starts.
        ASSERT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionX",
                                      std::to_string(c.resolutionX).c_str()),
                  0);
        ASSERT_EQ(RdfSetPropertyValue(handle, "Hidden", "ResolutionY",
                                      std::to_string(c.resolutionY).c_str()),
                  0);
        MemoryStream out;
        ASSERT_EQ(RdfStartDocument(handle, out.file()), 0);
        ASSERT_EQ(RdfStartPage(handle, nullptr), 0) << label;
        // Four bytes per 32-bit pixel make one full-width line, every byte set to 90.
        std::vector<unsigned char> pixels(size_t(columns) * 4, 90);
        PrintLine line = {1, int(columns), 0, 0, 32, IMAGE_TYPE_COLOR, pixels.data()};
        unsigned taken = 0;
        // The loop stops at the first refusal, so taken falls short whenever the side holds fewer
        // lines than its size states.
        while (taken < lines && RdfWritePrintLine(handle, &line) == 0) {
            ++taken;
        }
        EXPECT_EQ(taken, lines) << label;
        {
            StderrCapture capture;
            capture.allowErrors();
            // The line after the last one the side holds must be refused; the capture permits the
            // error it logs.
            EXPECT_NE(RdfWritePrintLine(handle, &line), 0) << label;
        }
        StderrCapture quiet;
        // RdfEndPage logs its exit-code line, which the quiet capture takes in.
        EXPECT_EQ(RdfEndPage(handle), 0) << label;
        EXPECT_EQ(RdfEndDocument(handle), 0) << label;
        quiet.stop();
        EXPECT_EQ(RdfDestroyHandle(handle), 0);
    }
}

TEST_F(RdfApiTest, AResolutionThePrinterDoesNotTakeHasNoCardSide) {
    // Two resolutions this printer does not take, and a line resolution of zero, are all refused
    // with the same code.
    const unsigned refused[][2] = {{1200, 1200}, {150, 300}, {300, 0}};
    for (const auto& resolution : refused) {
        unsigned columns = 7;
        unsigned lines = 7;
        StderrCapture capture;
        capture.allowErrors();
        EXPECT_EQ(RdfGetCardSideSize(mHandle, resolution[0], resolution[1], &columns, &lines),
                  code(ERROR_INVALID_ARGUMENT))
            << resolution[0] << "x" << resolution[1];
    }
    StderrCapture capture;
    capture.allowErrors();
    unsigned lines = 0;
    // A null output pointer is refused too, even at a resolution that works.
    EXPECT_EQ(RdfGetCardSideSize(mHandle, 300, 300, nullptr, &lines), code(ERROR_INVALID_ARGUMENT));
}
