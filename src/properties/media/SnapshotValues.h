// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "EnumCategory.h"
#include "EnumProperty.h"
#include "Properties.h"

// Reads that the media readers' factories make from a property snapshot: a property that the
// snapshot lacks leaves the output as it is; one of another value type fails with
// ERROR_PROP_TYPE_CAST.
void readSnapshotValue(const Properties& snapshot, EnumCategory::Category category,
                       EnumProperty::Property property, std::string& out);
void readSnapshotValue(const Properties& snapshot, EnumCategory::Category category,
                       EnumProperty::Property property, unsigned int& out);

// The snapshot behind the pointer; an empty pointer fails with ERROR_INVALID_ARGUMENT.
const Properties& snapshotOf(const boost::shared_ptr<Properties>& properties);
