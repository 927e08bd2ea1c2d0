// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "CaughtError.h"
#include "ErrorDefinition.h"
#include "LaminateSupport.h"
#include "ModelFiles.h"
#include "SnapshotBuilder.h"

namespace {

using C = EnumCategory::Category;
namespace P = EnumProperty;
using Laminator = EnumLaminatorNumber::LaminatorNumber;

// Builds a snapshot of the given model from the media-model fixture. It sets Lamination1/Type and
// Lamination2/Type only when the matching argument is non-null, so passing null leaves that
// property unset for the missing-type cases.
SnapshotBuilder laminates(const char* first, const char* second, const char* model = "Media") {
    SnapshotBuilder snapshot(model, fixtureText("media-model.xml"));
    if (first != nullptr) {
        snapshot.set(C::Lamination1, P::Type, first);
    }
    if (second != nullptr) {
        snapshot.set(C::Lamination2, P::Type, second);
    }
    return snapshot;
}

} // namespace

// With "ClearFilm" in Lamination1 and "HolographicFilm" in Lamination2, the laminator number alone
// decides which category's Type supplies the lamination name.
TEST(LaminateSupportTest, LaminatorNumberChoosesTheCategory) {
    SnapshotBuilder snapshot = laminates("ClearFilm", "HolographicFilm");
    struct Case {
        int laminator;
        const char* name;
    };
    // 1 (Bottom) is the first laminator, 0 (Top) the second.
    for (Case c : {Case{1, "ClearFilm"}, Case{0, "HolographicFilm"}}) {
        boost::shared_ptr<LaminateSupport> laminate =
            LaminateSupport::createLaminateSupport(snapshot, static_cast<Laminator>(c.laminator));
        EXPECT_EQ(laminate->getLamName(), c.name) << c.laminator;
    }
    // Pinning the enum values keeps the integer casts in the loop above meaning Bottom and Top.
    EXPECT_EQ(EnumLaminatorNumber::Bottom, 1);
    EXPECT_EQ(EnumLaminatorNumber::Top, 0);
}

// Any number other than 0 or 1 fails with the same code as an unknown lamination. The message
// stays as the raw template with '%s' unfilled.
TEST(LaminateSupportTest, OtherLaminatorNumbersAreRefused) {
    SnapshotBuilder snapshot = laminates("ClearFilm", "ClearFilm");
    for (int laminator : {2, 3, -1}) {
        CaughtError e = catchRdfError([&] {
            LaminateSupport::createLaminateSupport(snapshot, static_cast<Laminator>(laminator));
        });
        EXPECT_EQ(e.code, 0xE2000005u) << laminator;
        EXPECT_EQ(e.message, "Lamination '%s' not found in initialization string");
    }
}

// The Type value is matched against the fixture's laminations without regard to case. The result
// reports the entry's own spelling, "ClearFilm", along with that entry's device id, part number
// and OEM part number.
TEST(LaminateSupportTest, NameMatchesIgnoringCaseFirstMatchWins) {
    for (const char* name : {"ClearFilm", "clearfilm", "CLEARFILM"}) {
        boost::shared_ptr<LaminateSupport> laminate = LaminateSupport::createLaminateSupport(
            laminates(name, nullptr), EnumLaminatorNumber::Bottom);
        EXPECT_EQ(laminate->getLamName(), "ClearFilm") << name;
        EXPECT_EQ(laminate->getDeviceId(), "7");
        EXPECT_EQ(laminate->getPartNumber(), "LM-CLR");
        EXPECT_EQ(laminate->getOEMPartNumber(), "OV-1");
    }
}

// getDeviceId(int&) returns the raw text and writes a parsed number. Empty text and "A1" give 0. "
// -12 patches" gives -12, because leading spaces are skipped and text after the number is ignored.
// "99999999999" saturates to INT_MAX.
TEST(LaminateSupportTest, DeviceIdTextAndNumber) {
    struct Case {
        const char* name;
        const char* text;
        int number;
    };
    for (Case c : {Case{"ClearFilm", "7", 7}, Case{"Veltrax_06", "", 0},
                   Case{"HolographicFilm", "A1", 0}, Case{"Veltrax_10", "  -12 patches", -12},
                   Case{"VeltraxAltPatch", "99999999999", INT_MAX}}) {
        boost::shared_ptr<LaminateSupport> laminate = LaminateSupport::createLaminateSupport(
            laminates(nullptr, c.name), EnumLaminatorNumber::Top);
        // Starting at -5 proves every case, the zero ones included, overwrites the out parameter.
        int id = -5;
        EXPECT_EQ(laminate->getDeviceId(id), c.text);
        EXPECT_EQ(id, c.number) << c.name;
    }
    // An entry with no part numbers reports both as empty strings rather than failing.
    boost::shared_ptr<LaminateSupport> bare = LaminateSupport::createLaminateSupport(
        laminates(nullptr, "Veltrax_06"), EnumLaminatorNumber::Top);
    EXPECT_EQ(bare->getPartNumber(), "");
    EXPECT_EQ(bare->getOEMPartNumber(), "");
}

// Each case gives a model, the Lamination1 Type, and the expected error. "None" and "cartridge_1"
// are not known laminations. A missing Type yields the unfilled '%s' message. The "Bare" model has
// no ClearFilm entry. An unknown model fails earlier with the printer-not-found code.
TEST(LaminateSupportTest, FailuresCarryTheirCodeAndText) {
    struct Case {
        const char* model;
        const char* type; // null: no Lamination1/Type
        uint32_t code;
        const char* message;
    };
    const Case cases[] = {
        {"Media", "None", 0xE2000005u, "Lamination 'None' not found in initialization string"},
        {"Media", "cartridge_1", 0xE2000005u,
         "Lamination 'cartridge_1' not found in initialization string"},
        {"Media", nullptr, 0xE2000005u, "Lamination '%s' not found in initialization string"},
        {"Bare", "ClearFilm", 0xE2000005u,
         "Lamination 'ClearFilm' not found in initialization string"},
        {"Nobody", "ClearFilm", 0xE2000003u, "Printer not found in initialization string"},
    };
    for (const Case& c : cases) {
        CaughtError e = catchRdfError([&] {
            LaminateSupport::createLaminateSupport(laminates(c.type, nullptr, c.model),
                                                   EnumLaminatorNumber::Bottom);
        });
        EXPECT_EQ(e.code, c.code) << c.model;
        EXPECT_EQ(e.message, c.message);
    }
    // Setting Type to a bool makes the property non-string, so reading it as a name raises the
    // type-cast error instead of a lookup failure.
    SnapshotBuilder numeric = laminates(nullptr, nullptr);
    numeric.set(C::Lamination1, P::Type, true);
    EXPECT_EQ(catchRdfError([&] {
                  LaminateSupport::createLaminateSupport(numeric, EnumLaminatorNumber::Bottom);
              }).code,
              ERROR_PROP_TYPE_CAST.code);
}

// With empty document text, creation still returns a non-null object even for the unknown name
// "Nothing"; no lookup error is raised.
TEST(LaminateSupportTest, WithoutDocumentTheReaderStaysUnset) {
    SnapshotBuilder snapshot("Media", "");
    snapshot.set(C::Lamination1, P::Type, "Nothing");
    EXPECT_TRUE(LaminateSupport::createLaminateSupport(snapshot, EnumLaminatorNumber::Bottom));
}
