// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <vector>

#include "EnumCategory.h"
#include "EnumProperty.h"
#include "Prop.h"

// A snapshot of all properties of one printer model. Filled once, then shared read-only by
// reference-counted pointer (boost::shared_ptr<Properties>).
class Properties {
public:
    Properties();
    virtual ~Properties();

    // A copy of the first property filed under this pair; throws
    // RdfException(ERROR_PROP_NOT_FOUND) naming the property when there is none.
    virtual Prop getProperty(EnumCategory::Category category,
                             EnumProperty::Property property) const;

    // Iteration in insertion order: firstProp(), then while !isPropDone(): currentProp(),
    // nextProp(). An unset cursor counts as done.
    virtual void firstProp();
    // Throws std::out_of_range when the cursor is done.
    virtual Prop currentProp() const;
    virtual bool isPropDone() const;
    virtual void nextProp();

    bool propertyExists(EnumCategory::Category category, EnumProperty::Property property) const;

    // Replaces the first property of the same pair in place, else appends a copy.
    void setProperty(const Prop& prop);

private:
    const Prop* findProperty(EnumCategory::Category category,
                             EnumProperty::Property property) const;

    std::vector<Prop> mProps;
    std::size_t mCursor;
};
