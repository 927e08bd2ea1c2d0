// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlgebraicSupport.h"
#include "CaughtError.h"
#include "ErrorDefinition.h"
#include "ModelFiles.h"
#include "PropertiesSetup.h"
#include "SnapshotBuilder.h"

namespace {

using C = EnumCategory::Category;
namespace P = EnumProperty;

// Builds a settings snapshot for the given model and printer-description text, then creates the
// colour support from it. A null ribbonType leaves DeviceOptions/RibbonType unset, which lets the
// failure cases test a snapshot with no ribbon at all.
boost::shared_ptr<AlgebraicSupport> colorFor(const char* ribbonType, const std::string& xml,
                                             const char* model = "Media") {
    SnapshotBuilder snapshot(model, xml);
    if (ribbonType != nullptr) {
        snapshot.set(C::DeviceOptions, P::RibbonType, ribbonType);
    }
    return AlgebraicSupport::createAlgebraicSupport(snapshot);
}

// Shorthand for the model "Media" in the text fixtureText gives for media-model.xml, which most
// tests here read.
boost::shared_ptr<AlgebraicSupport> colorFor(const char* ribbonType) {
    return colorFor(ribbonType, fixtureText("media-model.xml"));
}

// Flattens a coefficient set in yellow, magenta, cyan, black order, so a whole set compares
// against one vector in a single EXPECT_EQ.
std::vector<int> values(const ColorCoefficients& c) {
    return {c.yellow, c.magenta, c.cyan, c.black};
}

// A model whose coefficients lack a Default and whose YMC coefficient has only `principal`.
const char* const kNoDefault = R"(<printer schemaVersion="1.0"><model name="Media"><color>
  <algebraic>
    <coefficient ribbonType="YMCKO">
      <principal yellow="1" magenta="1" cyan="1" black="1"/>
      <gamma yellow="1" magenta="1" cyan="1" black="1"/>
      <gray yellow="1" magenta="1" cyan="1" black="1"/>
    </coefficient>
    <coefficient ribbonType="YMC"><principal yellow="7" magenta="7" cyan="7" black="7"/></coefficient>
  </algebraic></color></model></printer>)";

} // namespace

// Ribbon names match ignoring case, so "ymcko" finds the YMCKO entry. YMC and KO have entries of
// their own, but the earlier Default catches them first. Default also catches the unknown
// "Metalic" and the name "default" itself.
TEST(AlgebraicSupportTest, RibbonTypeOrDefaultFirstFitWins) {
    struct Case {
        const char* ribbonType;
        std::vector<int> principal;
    };
    // Coefficients for YMCKO, Default, KO and YMC in that order: the Default hides the last two.
    for (Case c : {Case{"YMCKO", {128, 128, 128, 0}}, Case{"ymcko", {128, 128, 128, 0}},
                   Case{"YMC", {1, 2, 3, 4}}, Case{"KO", {1, 2, 3, 4}},
                   Case{"Metalic", {1, 2, 3, 4}}, Case{"default", {1, 2, 3, 4}}}) {
        EXPECT_EQ(values(colorFor(c.ribbonType)->getPrincipal()), c.principal) << c.ribbonType;
    }
}

// Principal, gamma and gray all come from the one entry matched for YMCKO. The getters return
// int16_t, so each value is checked as 16 bits, and the gray set reaches both ends of that range.
TEST(AlgebraicSupportTest, SetsReadInOrderNarrowedTo16Bits) {
    boost::shared_ptr<AlgebraicSupport> color = colorFor("YMCKO");
    EXPECT_EQ(values(color->getPrincipal()), (std::vector<int>{128, 128, 128, 0}));
    EXPECT_EQ(values(color->getGamma()), (std::vector<int>{-25536, 25536, 1, -1}));
    EXPECT_EQ(values(color->getGray()), (std::vector<int>{-20, -1, -32768, 32767}));
    EXPECT_EQ(color->getGammaYellow(), -25536);
    EXPECT_EQ(color->getGrayYellow(), -20);

    // YMC falls to the Default entry (see the test above), so its gamma and gray sets come from
    // there as well.
    boost::shared_ptr<AlgebraicSupport> fallback = colorFor("YMC");
    EXPECT_EQ(values(fallback->getGamma()), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(values(fallback->getGray()), (std::vector<int>{9, 10, 11, 12}));
}

// The six nines must all be gone afterwards: the call replaces the vector's contents with the
// table's four bytes rather than appending to them.
TEST(AlgebraicSupportTest, CurveTableReplacesTheVector) {
    std::vector<unsigned char> table = {9, 9, 9, 9, 9, 9};
    colorFor("YMCKO")->getCurveTableElements(table);
    EXPECT_EQ(table, (std::vector<unsigned char>{0x00, 0xFF, 0x10, 0xAB}));
}

// kNoDefault gives YMCKO no curve table, and the vector is emptied rather than left holding 1, 2.
TEST(AlgebraicSupportTest, MissingCurveTableGivesAnEmptyTable) {
    std::vector<unsigned char> table = {1, 2};
    colorFor("YMCKO", kNoDefault)->getCurveTableElements(table);
    EXPECT_TRUE(table.empty());
}

// An entry with only a principal set is accepted at creation. The absence of a set shows only when
// that set is read, and it is reported with the ribbon-not-found error.
TEST(AlgebraicSupportTest, MissingSetFailsWithTheRibbonError) {
    // "ymc" finds the YMC entry ignoring case, and with no Default in kNoDefault the sevens show
    // that this entry was the one taken.
    boost::shared_ptr<AlgebraicSupport> color = colorFor("ymc", kNoDefault);
    EXPECT_EQ(values(color->getPrincipal()), (std::vector<int>{7, 7, 7, 7}));
    struct Case {
        const char* set;
        // A pointer to a const member getter, so one loop body can call either getter through
        // ((*color).*getter)().
        int16_t (AlgebraicSupport::*getter)() const;
    };
    for (Case c : {Case{"gamma", &AlgebraicSupport::getGammaCyan},
                   Case{"gray", &AlgebraicSupport::getGrayBlack}}) {
        CaughtError e = catchRdfError([&] { ((*color).*c.getter)(); });
        EXPECT_EQ(e.code, ERROR_PROP_RIBBON_NOT_FOUND.code);
        // The message quotes the ribbon name as the snapshot gave it, lower case included, while
        // the log line names the set that is absent.
        EXPECT_EQ(e.message, "Ribbon 'ymc' not found in initialization string");
        EXPECT_NE(e.log.find(std::string("CRIT: Colour coefficients for 'ymc' have no ") + c.set),
                  std::string::npos)
            << e.log;
    }
}

TEST(AlgebraicSupportTest, FailuresCarryTheirCodeAndText) {
    struct Case {
        const char* model;
        const char* ribbonType; // null: no DeviceOptions/RibbonType
        std::string xml;
        uint32_t code;
        const char* message;
    };
    const std::string media = fixtureText("media-model.xml");
    // KO has no entry in kNoDefault, and there is no Default to fall back on. With no ribbon set,
    // the message keeps its '%s' unfilled. "Bare" is a model without a matching entry, and
    // "Nobody" names no model, which gives the printer error instead.
    const Case cases[] = {
        {"Media", "KO", kNoDefault, 0xE2000006u, "Ribbon 'KO' not found in initialization string"},
        {"Media", nullptr, kNoDefault, 0xE2000006u,
         "Ribbon '%s' not found in initialization string"},
        {"Bare", "YMCKO", media, 0xE2000006u, "Ribbon 'YMCKO' not found in initialization string"},
        {"Nobody", "YMCKO", media, 0xE2000003u, "Printer not found in initialization string"},
    };
    for (const Case& c : cases) {
        CaughtError e = catchRdfError([&] { colorFor(c.ribbonType, c.xml, c.model); });
        EXPECT_EQ(e.code, c.code) << c.model;
        EXPECT_EQ(e.message, c.message);
    }
}

// With empty text, creation still returns an object, but reads find nothing: the curve table comes
// back empty and getPrincipal throws the ribbon error.
TEST(AlgebraicSupportTest, WithoutDocumentTheReaderStaysUnset) {
    boost::shared_ptr<AlgebraicSupport> color = colorFor("YMCKO", "");
    ASSERT_TRUE(color);
    std::vector<unsigned char> table = {1};
    color->getCurveTableElements(table);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(catchRdfError([&] { color->getPrincipal(); }).code, ERROR_PROP_RIBBON_NOT_FOUND.code);
}

// The same class is reached through PropertiesSetup on the sample models instead of a hand-built
// snapshot. The curve table has 256 entries and is checked at both ends and the middle.
TEST(AlgebraicSupportTest, ReadsTheSampleModelsThroughPropertiesSetup) {
    PropertiesSetup setup("Ostravine CP40", sampleModelsText());
    boost::shared_ptr<AlgebraicSupport> color =
        AlgebraicSupport::createAlgebraicSupport(setup.createProperties());
    std::vector<unsigned char> table;
    color->getCurveTableElements(table);
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table[0], 0x00);
    EXPECT_EQ(table[128], 0x38);
    EXPECT_EQ(table[255], 0xFF);
    EXPECT_EQ(values(color->getGamma()), (std::vector<int>{10, 8, 12, 128}));
}
