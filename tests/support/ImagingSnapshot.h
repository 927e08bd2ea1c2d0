// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "Properties.h"
#include "SnapshotBuilder.h"

// A snapshot for imaging a card side: the given model document, card size and ribbon, and every
// setting that the card-side imaging reads, at its usual value, so that a side starts without
// log lines. Tests change single settings with set().
SnapshotBuilder imagingSnapshot(const std::string& xml, const std::string& ribbon,
                                const std::string& card = "Tiny");

// Sets the enabled flag of a property that the snapshot already holds.
void setPropertyEnabled(const boost::shared_ptr<Properties>& props, EnumCategory::Category category,
                        EnumProperty::Property property, bool enabled);
