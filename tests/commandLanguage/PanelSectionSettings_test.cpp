// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "PanelSectionSettings.h"
#include "SnapshotBuilder.h"

using C = EnumCategory::Category;
using P = EnumProperty::Property;

namespace {

// Model name for which blending can be on; any other name never blends.
const char kBlendingModel[] = "RXT7400 Card Printer";

} // namespace

TEST(PanelSectionSettings, BlendingOnlyForTheOneModelAtSixHundredDownTheCard) {
    // Blending needs all three at once: this model, vertical resolution 600, and print mode
    // Standard or Fast. Best, 300, a missing print mode or another model each turn it off.
    struct Case {
        const char* model;
        unsigned resolutionY;
        const char* printMode; // null: not in the snapshot
        bool blend;
    } cases[] = {
        {kBlendingModel, 600, "Standard", true}, {kBlendingModel, 600, "Fast", true},
        {kBlendingModel, 600, "Best", false},    {kBlendingModel, 300, "Standard", false},
        {kBlendingModel, 600, nullptr, false},   {"Ostravine CP40", 600, "Standard", false},
    };
    for (const Case& c : cases) {
        SnapshotBuilder builder;
        builder.set(C::Hidden, P::PrinterModel, c.model)
            .set(C::Hidden, P::ResolutionY, c.resolutionY);
        if (c.printMode != nullptr) {
            builder.set(C::DeviceOptions, P::Printmode, c.printMode);
        }
        // The second argument is the result of the previous read; a default-constructed value
        // stands for no earlier read.
        EXPECT_EQ(readPanelSectionSettings(builder.build(), PanelSectionSettings()).blend, c.blend)
            << c.model << " " << c.resolutionY << " " << (c.printMode ? c.printMode : "-");
    }
}

TEST(PanelSectionSettings, FilmTypeDefaultFollowsThePreviousTechnology) {
    SnapshotBuilder empty;
    PanelSectionSettings first = readPanelSectionSettings(empty.build(), PanelSectionSettings());
    // Before any refresh the printer counts as retransfer: the film defaults to Clear.
    EXPECT_EQ(first.transferFilmType, EnumTransferFilmType::Clear);
    EXPECT_TRUE(first.directToCard); // no technology setting: direct-to-card
    // Fed its own direct-to-card result, the same empty snapshot now gives None, so the film
    // default follows the previous read's technology.
    PanelSectionSettings second = readPanelSectionSettings(empty.build(), first);
    EXPECT_EQ(second.transferFilmType, EnumTransferFilmType::None);

    SnapshotBuilder retransfer;
    retransfer.set(C::Hidden, P::Technology, "ReverseImaging");
    // Switching to retransfer still gives None because the previous read was direct-to-card; only
    // the read after a retransfer one defaults to Clear.
    PanelSectionSettings third = readPanelSectionSettings(retransfer.build(), second);
    EXPECT_FALSE(third.directToCard);
    EXPECT_EQ(third.transferFilmType, EnumTransferFilmType::None);
    EXPECT_EQ(readPanelSectionSettings(retransfer.build(), third).transferFilmType,
              EnumTransferFilmType::Clear);
}

TEST(PanelSectionSettings, DefaultsOfUnreadableSettings) {
    // A dwell time that is no number falls back to 20.0; the other fields show the defaults for
    // settings missing from the snapshot.
    PanelSectionSettings settings = readPanelSectionSettings(
        SnapshotBuilder().set(C::ImageTransfer, P::DwellTime, "text").build(),
        PanelSectionSettings());
    EXPECT_EQ(settings.resolutionX, 300u);
    EXPECT_EQ(settings.resolutionY, 300u);
    EXPECT_EQ(settings.horizontal, 0);
    EXPECT_DOUBLE_EQ(settings.dwellTime, 20.0);
    EXPECT_FALSE(settings.disablePrinting);
    EXPECT_EQ(settings.laminatorDevice, EnumPropertyValue::Unknown);
    EXPECT_EQ(settings.laminationSide, EnumPropertyValue::None);
}
