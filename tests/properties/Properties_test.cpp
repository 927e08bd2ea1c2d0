// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Properties.h"
#include "RdfException.h"

namespace {

// Builds a Prop holding the value as text, with the default device code and flags.
Prop makeProp(EnumCategory::Category category, EnumProperty::Property property,
              const std::string& value) {
    Prop prop(category, property);
    prop.setValue(value);
    return prop;
}

// The snapshot's properties in order, as "Category/Property=value".
std::vector<std::string> listOf(Properties& properties) {
    std::vector<std::string> rows;
    for (properties.firstProp(); !properties.isPropDone(); properties.nextProp()) {
        Prop prop = properties.currentProp();
        // Uses the enum names, so a failing comparison shows readable rows.
        rows.push_back(EnumCategory::getEnumCategoryString(prop.getCategoryEnum()) + "/" +
                       EnumProperty::getEnumPropertyString(prop.getPropertyEnum()) + "=" +
                       prop.getValue());
    }
    return rows;
}

} // namespace

// An empty snapshot is done both before and after firstProp. In that state, currentProp throws
// std::out_of_range instead of returning an empty Prop.
TEST(PropertiesTest, EmptySnapshot) {
    Properties properties;
    EXPECT_TRUE(properties.isPropDone());
    properties.firstProp();
    EXPECT_TRUE(properties.isPropDone());
    EXPECT_THROW(properties.currentProp(), std::out_of_range);
    EXPECT_FALSE(properties.propertyExists(EnumCategory::Hidden, EnumProperty::PrinterModel));
}

// A lookup matches only when both the category and the property match, so the same property under
// two categories gives two separate entries.
TEST(PropertiesTest, LookupMatchesCategoryAndProperty) {
    Properties properties;
    properties.setProperty(makeProp(EnumCategory::Lamination1, EnumProperty::Mode, "Lam1"));
    properties.setProperty(makeProp(EnumCategory::Lamination2, EnumProperty::Mode, "Lam2"));

    EXPECT_TRUE(properties.propertyExists(EnumCategory::Lamination2, EnumProperty::Mode));
    EXPECT_FALSE(properties.propertyExists(EnumCategory::Lamination, EnumProperty::Mode));
    EXPECT_FALSE(properties.propertyExists(EnumCategory::Lamination1, EnumProperty::Position));
    EXPECT_EQ(properties.getProperty(EnumCategory::Lamination2, EnumProperty::Mode).getValue(),
              "Lam2");
    EXPECT_EQ(properties.getProperty(EnumCategory::Lamination1, EnumProperty::Mode).getValue(),
              "Lam1");
}

// The message names only the property, not the category.
TEST(PropertiesTest, MissingPropertyThrowsNotFoundNamingIt) {
    Properties properties;
    properties.setProperty(makeProp(EnumCategory::Card, EnumProperty::Thickness, "30"));
    try {
        properties.getProperty(EnumCategory::Card, EnumProperty::Hopper);
        FAIL() << "no exception";
    } catch (const RdfException& e) {
        EXPECT_EQ(e.getErrorCode(), ERROR_PROP_NOT_FOUND.code);
        EXPECT_STREQ(e.what(), "Property 'Hopper' not found");
    }
}

// Setting an existing pair keeps its position and takes everything from the new Prop: value,
// device code, enabled flag and page flag. A new pair is appended at the end.
TEST(PropertiesTest, SetPropertyReplacesInPlaceOrAppends) {
    Properties properties;
    properties.setProperty(makeProp(EnumCategory::Card, EnumProperty::Thickness, "30"));
    properties.setProperty(makeProp(EnumCategory::Hidden, EnumProperty::ResolutionX, "300"));
    properties.setProperty(makeProp(EnumCategory::Card, EnumProperty::Hopper, "Hopper1"));

    Prop replacement = makeProp(EnumCategory::Hidden, EnumProperty::ResolutionX, "600");
    replacement.setDeviceCode("RX");
    replacement.setEnabled(false);
    replacement.setPageProperty(true);
    properties.setProperty(replacement);
    EXPECT_EQ(listOf(properties),
              (std::vector<std::string>{"Card/Thickness=30", "Hidden/ResolutionX=600",
                                        "Card/Hopper=Hopper1"}));
    Prop stored = properties.getProperty(EnumCategory::Hidden, EnumProperty::ResolutionX);
    std::string code;
    stored.getDeviceCode(code);
    EXPECT_EQ(code, "RX");
    EXPECT_FALSE(stored.isEnabled());
    EXPECT_TRUE(stored.isPageProperty());

    properties.setProperty(makeProp(EnumCategory::ImageColor, EnumProperty::Gamma, "5"));
    EXPECT_EQ(listOf(properties).size(), 4u);
    EXPECT_EQ(listOf(properties).back(), "ImageColor/Gamma=5");
}

// getProperty returns a copy, so changing it does not alter the stored entry.
TEST(PropertiesTest, GetPropertyGivesACopy) {
    Properties properties;
    properties.setProperty(makeProp(EnumCategory::Card, EnumProperty::Thickness, "30"));
    Prop copy = properties.getProperty(EnumCategory::Card, EnumProperty::Thickness);
    copy.setValue(std::string("99"));
    EXPECT_EQ(properties.getProperty(EnumCategory::Card, EnumProperty::Thickness).getValue(), "30");
}

TEST(PropertiesTest, IterationEndsAndStaysDone) {
    Properties properties;
    properties.setProperty(makeProp(EnumCategory::Card, EnumProperty::Thickness, "30"));
    properties.firstProp();
    ASSERT_FALSE(properties.isPropDone());
    properties.nextProp();
    EXPECT_TRUE(properties.isPropDone());
    // Calling nextProp past the end does not throw, and the snapshot stays done.
    properties.nextProp();
    EXPECT_TRUE(properties.isPropDone());
    // firstProp starts again.
    EXPECT_EQ(listOf(properties).size(), 1u);
}
