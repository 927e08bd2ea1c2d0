// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CaughtError.h"
#include "ErrorDefinition.h"
#include "ModelFiles.h"
#include "PanelSetBase.h"
#include "SnapshotBuilder.h"
#include "StderrCapture.h"

namespace {

using Color = EnumPanelColor::PanelColor;
using Composition = EnumPanelComposition::PanelComposition;
namespace Col = EnumPanelColor;
namespace Comp = EnumPanelComposition;

// One panel description, turned into a 2x2 panel by TestPanelSet.
struct PanelKind {
    Color color;
    Composition composition;
};

// A panel set over panels described by colour and composition.
class TestPanelSet : public PanelSetBase {
public:
    // Each kind becomes a 2x2 panel whose fourth constructor argument is its position in the list,
    // taken from mPanels.size() before the emplace. PanelIndexOutOfRange reads that value back as
    // ribbon index 0 for the first panel.
    explicit TestPanelSet(const std::vector<PanelKind>& kinds) {
        for (const PanelKind& kind : kinds) {
            PanelSupport support;
            support.setColor(kind.color);
            support.setComposition(kind.composition);
            mPanels.emplace_back(new Panel(2, 2, 0, static_cast<int>(mPanels.size()), false));
            mPanels.back()->setPanelSupport(support);
        }
    }
    using PanelSetBase::checkPanelIndex;
    // Exposes the protected shared pointers so the tests can check whether initialize filled them;
    // both are empty on a set that was never initialized.
    boost::shared_ptr<Properties> properties() const { return mProperties; }
    boost::shared_ptr<RibbonSupport> ribbon() const { return mRibbonSupport; }
};

// Finder takes the flag that makes a missing panel throw instead of returning -1; Presence matches
// the argument-less has*Panel queries.
typedef int (PanelSetBase::*Finder)(bool) const;
typedef bool (PanelSetBase::*Presence)() const;

struct NamedFinder {
    const char* name;
    Finder finder;
};

// The order of this table sets the column order of the expected indexes in FindersOverPanelLists,
// so any entry added here needs a value added to every case row there.
const NamedFinder kFinders[] = {
    {"C", &PanelSetBase::getCPanelIndex},
    {"M", &PanelSetBase::getMPanelIndex},
    {"Y", &PanelSetBase::getYPanelIndex},
    {"F", &PanelSetBase::getFPanelIndex},
    {"I", &PanelSetBase::getIPanelIndex},
    {"H", &PanelSetBase::getHPanelIndex},
    {"O", &PanelSetBase::getOPanelIndex},
    {"Erase", &PanelSetBase::getErasePanelIndex},
    {"K", &PanelSetBase::getKPanelIndex},
    {"BlackDyeSub", &PanelSetBase::getBlackDyeSubPanelIndex},
    {"DyeSub", &PanelSetBase::getDyeSubPanelIndex},
    {"Resin", &PanelSetBase::getResinPanelIndex},
    {"Scramble1", &PanelSetBase::getResinScramblePanel1Index},
    {"Scramble2", &PanelSetBase::getResinScramblePanel2Index},
};

// The order matches the "present" columns in PresenceTests.
const Presence kPresence[] = {
    &PanelSetBase::hasColorPanels, &PanelSetBase::hasFPanel,       &PanelSetBase::hasHeatSealPanel,
    &PanelSetBase::hasErasePanel,  &PanelSetBase::hasOverlayPanel, &PanelSetBase::hasKPanel,
    &PanelSetBase::hasResinPanel,
};

// Passing false asks for -1 rather than an exception when no panel matches.
int find(const PanelSetBase& set, Finder finder) {
    return (set.*finder)(false);
}

} // namespace

// With no panels, every finder asked with true throws ERROR_PANEL_NOT_FOUND with the message "No
// such panel" and logs nothing. Every presence query is false, and properties and ribbon stay
// empty because initialize was never called.
TEST(PanelSetBaseTest, EmptySetFindsNothing) {
    TestPanelSet set({});
    EXPECT_EQ(set.getPanelCount(), 0);
    for (const NamedFinder& f : kFinders) {
        // The second-scramble finder fails even when told the panel need not exist.
        if (f.finder != &PanelSetBase::getResinScramblePanel2Index) {
            EXPECT_EQ(find(set, f.finder), -1) << f.name;
        }
        CaughtError e = catchRdfError([&] { (set.*f.finder)(true); });
        EXPECT_EQ(e.code, ERROR_PANEL_NOT_FOUND.code) << f.name;
        EXPECT_EQ(e.message, "No such panel");
        EXPECT_EQ(e.log, "") << f.name;
    }
    for (Presence presence : kPresence) {
        EXPECT_FALSE((set.*presence)());
    }
    EXPECT_EQ(catchRdfError([&] { set.getResinScramblePanel2Index(false); }).code,
              ERROR_PANEL_NOT_FOUND.code);
    EXPECT_FALSE(set.properties());
    EXPECT_FALSE(set.ribbon());
}

// With several matching panels, the first one wins: in "two cyan" C is 1, not 2. The DyeSub finder
// returns the first dye-sub panel of any colour, and the K and Resin finders share the black resin
// panel. A black rewritable panel counts as resin and a colourless one as erase. Only black
// scramble panels count, so SN is skipped in "one scramble".
TEST(PanelSetBaseTest, FindersOverPanelLists) {
    struct Case {
        const char* name;
        std::vector<PanelKind> panels;
        // Expected index per finder, in the order of kFinders.
        std::vector<int> indexes;
    };
    // These short names keep each case row on one line; -9 marks a finder that must throw even
    // when called with false.
    const PanelKind Y{Col::Yellow, Comp::DyeSub}, M{Col::Magenta, Comp::DyeSub},
        C{Col::Cyan, Comp::DyeSub}, K{Col::Black, Comp::Resin}, O{Col::None, Comp::Overlay},
        KD{Col::Black, Comp::DyeSub}, F{Col::Fluorescent, Comp::Resin},
        I{Col::Inhibit, Comp::Inhibit}, H{Col::None, Comp::HeatSeal},
        E{Col::None, Comp::ReWritable}, RW{Col::Black, Comp::ReWritable},
        S{Col::Black, Comp::ResinScramble}, SN{Col::None, Comp::ResinScramble};
    const Case cases[] = {
        //                                C   M   Y   F   I   H   O   Er  K   KD  DS  R   S1  S2
        {"YMCKO", {Y, M, C, K, O}, {2, 1, 0, -1, -1, -1, 4, -1, 3, -1, 0, 3, -1, -9}},
        {"YMCFKOK", {Y, M, C, F, K, O, K}, {2, 1, 0, 3, -1, -1, 5, -1, 4, -1, 0, 4, -1, -9}},
        {"CM black dye-sub", {C, M, KD}, {0, 1, -1, -1, -1, -1, -1, -1, -1, 2, 0, -1, -1, -9}},
        {"two cyan", {O, C, C}, {1, -1, -1, -1, -1, -1, 0, -1, -1, -1, 1, -1, -1, -9}},
        {"YMCKI H", {Y, M, C, K, I, H}, {2, 1, 0, -1, 4, 5, -1, -1, 3, -1, 0, 3, -1, -9}},
        {"rewritable", {E, RW}, {-1, -1, -1, -1, -1, -1, -1, 0, -1, -1, -1, 1, -1, -9}},
        {"one scramble", {SN, S, K}, {-1, -1, -1, -1, -1, -1, -1, -1, 2, -1, -1, 2, 1, -1}},
        {"two scramble", {S, K, S, S}, {-1, -1, -1, -1, -1, -1, -1, -1, 1, -1, -1, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        TestPanelSet set(c.panels);
        // Guards against a case row whose length has drifted from kFinders.
        ASSERT_EQ(c.indexes.size(), sizeof(kFinders) / sizeof(kFinders[0]));
        for (size_t i = 0; i < c.indexes.size(); ++i) {
            SCOPED_TRACE(std::string(c.name) + " " + kFinders[i].name);
            int expected = c.indexes[i];
            Finder finder = kFinders[i].finder;
            // -9 appears only for the second-scramble finder on panel lists that hold no black
            // scramble panel. With exactly one scramble panel it returns -1 instead, as in "one
            // scramble".
            if (expected == -9) {
                // No scramble panel at all: the second-scramble finder fails whatever it is told.
                EXPECT_EQ(catchRdfError([&set, finder] { (set.*finder)(false); }).code,
                          ERROR_PANEL_NOT_FOUND.code);
                continue;
            }
            EXPECT_EQ(find(set, finder), expected);
            // Asked with true, the finder throws exactly when the call with false returned a
            // negative index.
            CaughtError e = catchRdfError([&set, finder] { (set.*finder)(true); });
            EXPECT_EQ(e.thrown, expected < 0);
            if (expected < 0) {
                EXPECT_EQ(e.code, ERROR_PANEL_NOT_FOUND.code);
            }
        }
    }
}

// A set of cyan, magenta and black dye-sub panels reports no colour panels at all, and its black
// dye-sub panel is neither K nor resin. A fluorescent resin panel does not make hasResinPanel
// true, while a black rewritable panel does.
TEST(PanelSetBaseTest, PresenceTests) {
    struct Case {
        const char* name;
        std::vector<PanelKind> panels;
        // colour, F, heat seal, erase, overlay, K, resin
        std::vector<bool> present;
    };
    const Case cases[] = {
        {"YMCKO",
         {{Col::Yellow, Comp::DyeSub},
          {Col::Magenta, Comp::DyeSub},
          {Col::Cyan, Comp::DyeSub},
          {Col::Black, Comp::Resin},
          {Col::None, Comp::Overlay}},
         {1, 0, 0, 0, 1, 1, 1}},
        {"no yellow",
         {{Col::Cyan, Comp::DyeSub}, {Col::Magenta, Comp::DyeSub}, {Col::Black, Comp::DyeSub}},
         {0, 0, 0, 0, 0, 0, 0}},
        {"F H erase",
         {{Col::Fluorescent, Comp::Resin},
          {Col::None, Comp::HeatSeal},
          {Col::None, Comp::ReWritable}},
         {0, 1, 1, 1, 0, 0, 0}},
        {"rewritable black", {{Col::Black, Comp::ReWritable}}, {0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        TestPanelSet set(c.panels);
        for (size_t i = 0; i < c.present.size(); ++i) {
            EXPECT_EQ((set.*kPresence[i])(), c.present[i]) << c.name << " test " << i;
        }
    }
}

// getPanel throws std::out_of_range for indexes 3 and 4 and for -1, and logs a CRIT line with the
// index and the panel count; checkPanelIndex throws the same exception type.
TEST(PanelSetBaseTest, PanelIndexOutOfRange) {
    TestPanelSet set(
        {{Col::Yellow, Comp::DyeSub}, {Col::Magenta, Comp::DyeSub}, {Col::Cyan, Comp::DyeSub}});
    EXPECT_EQ(set.getPanel(2)->getColor(), Col::Cyan);
    EXPECT_EQ(set.getPanel(0)->getRibbonIndex(), 0);
    for (int index : {3, 4, -1}) {
        // Captures stderr so the CRIT line can be searched for after the call.
        StderrCapture capture;
        capture.allowErrors();
        try {
            set.getPanel(index);
            ADD_FAILURE() << index;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Panel index out of bound");
        }
        std::string log = capture.text();
        std::string expected = "CRIT: Panel index " + std::to_string(index) +
                               " out of range for this ribbon (3 panels)";
        EXPECT_NE(log.find(expected), std::string::npos) << log;
        StderrCapture again;
        again.allowErrors();
        EXPECT_THROW(set.checkPanelIndex(index), std::out_of_range);
        again.stop();
    }
}

// Comparing the shared pointers shows that initialize stores the Properties object the snapshot
// builds. The ribbon is then looked up by the RibbonType name: "KO" is found in media-model.xml,
// while "YMCKOK" is not and fails with ERROR_PROP_RIBBON_NOT_FOUND.
TEST(PanelSetBaseTest, InitializeKeepsTheSnapshotAndReadsItsRibbon) {
    SnapshotBuilder snapshot("Media", fixtureText("media-model.xml"));
    snapshot.set(EnumCategory::DeviceOptions, EnumProperty::RibbonType, "KO");
    TestPanelSet set({});
    set.initialize(snapshot);
    EXPECT_EQ(set.properties(), snapshot.build());
    ASSERT_TRUE(set.ribbon());
    EXPECT_EQ(set.ribbon()->getName(), "KO");

    // A second, fresh set is used so the failed initialize does not run on the set that was
    // already initialized.
    TestPanelSet failing({});
    snapshot.set(EnumCategory::DeviceOptions, EnumProperty::RibbonType, "YMCKOK");
    EXPECT_EQ(catchRdfError([&] { failing.initialize(snapshot); }).code,
              ERROR_PROP_RIBBON_NOT_FOUND.code);
}
