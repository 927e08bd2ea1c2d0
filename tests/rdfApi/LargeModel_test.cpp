// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ErrorDefinition.h"
#include "MemoryStream.h"
#include "ModelFiles.h"
#include "Rdf.h"
#include "StderrCapture.h"
#include "TestPrintLine.h"

namespace {

// The model every handle in this file is made for: printOnePage creates its handle with it, and so
// does the cut-off test.
const char kDirectModel[] = "Ostravine CP40";
// Only this model's body is copied as filler; its own entry in the document stays where it was
// shipped.
const char kRetransferModel[] = "Ostravine RT60";

// The shipped document with renamed copies of its retransfer model in front of its own models,
// until it is at least minimumSize bytes long.
std::string withManyOtherModels(const std::string& shipped, size_t minimumSize) {
    const std::string opening = std::string("<model name=\"") + kRetransferModel + "\">";
    const size_t begin = shipped.find(opening);
    // The search for the closing tag starts at this model's opening tag, so end lands after its
    // own "</model>". The body is everything after the opening tag, up to and including that
    // close.
    const size_t end = shipped.find("</model>", begin) + std::string("</model>").size();
    const std::string body = shipped.substr(begin + opening.size(), end - begin - opening.size());
    const size_t firstModel = shipped.find("<model ");
    std::string others;
    // Each pass adds one renamed copy, so the loop stops at the first copy that brings the total
    // to minimumSize or more. The numbered names "Filler 0", "Filler 1", ... keep the copies
    // distinct.
    for (unsigned n = 0; shipped.size() + others.size() < minimumSize; ++n) {
        others += "<model name=\"Filler " + std::to_string(n) + "\">" + body + "\n  ";
    }
    // The fillers go in front of the first shipped model, so the models the tests use come only
    // after all of them.
    return shipped.substr(0, firstModel) + others + shipped.substr(firstModel);
}

// The stream of a one-page job on the direct-to-card model.
std::vector<uint8_t> printOnePage(const std::string& models) {
    InternalApiHandle* handle = nullptr;
    EXPECT_EQ(RdfCreateHandle(&handle, models.c_str(), kDirectModel), 0);
    // A failed create leaves the handle null. Returning an empty stream then trips the caller's
    // non-empty check instead of using a null handle.
    if (handle == nullptr) {
        return {};
    }
    MemoryStream out;
    EXPECT_EQ(RdfStartDocument(handle, out.file()), 0);
    EXPECT_EQ(RdfStartPage(handle, nullptr), 0);
    // Twenty-four lines of 648 colour pixels, with one value stepping by 10 per line (0 up to
    // 230), so no two lines are alike.
    for (int y = 0; y < 24; ++y) {
        TestPrintLine line =
            TestPrintLine::rgb(IMAGE_TYPE_COLOR, 648, static_cast<uint8_t>(y * 10), 90, 200);
        EXPECT_EQ(RdfWritePrintLine(handle, line.get()), 0);
    }
    EXPECT_EQ(RdfEndPage(handle), 0);
    EXPECT_EQ(RdfEndDocument(handle), 0);
    EXPECT_EQ(RdfDestroyHandle(handle), 0);
    return out.bytes();
}

} // namespace

TEST(LargeModelDocument, AModelBehindMegabytesOfOthersPrintsTheSameCard) {
    const std::string shipped = sampleModelsText();
    // 4u << 20 is 4 MiB (4194304 bytes).
    const std::string large = withManyOtherModels(shipped, 4u << 20);
    ASSERT_GE(large.size(), 4u << 20);
    StderrCapture capture;
    const std::vector<uint8_t> expected = printOnePage(shipped);
    const std::vector<uint8_t> actual = printOnePage(large);
    capture.stop();
    // An empty expected stream would also equal an empty actual one, so that case is ruled out
    // before comparing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, actual);
}

TEST(LargeModelDocument, ALargeDocumentCutOffIsAParserErrorAndNoHandle) {
    const std::string large = withManyOtherModels(sampleModelsText(), 4u << 20);
    // Keeping only the first half leaves a document that ends partway, with its XML never closed.
    const std::string cut = large.substr(0, large.size() / 2);
    InternalApiHandle* handle = nullptr;
    StderrCapture capture;
    capture.allowErrors();
    EXPECT_EQ(RdfCreateHandle(&handle, cut.c_str(), kDirectModel),
              static_cast<int>(ERROR_PROP_PARSER_INIT.code));
    const std::string log = capture.text();
    EXPECT_EQ(handle, nullptr);
    // Besides the returned code, the parser failure must leave a "CRIT: " line on standard error.
    EXPECT_NE(log.find("CRIT: "), std::string::npos) << log;
}
