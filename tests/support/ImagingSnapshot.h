#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "MediaSnapshot.h"
#include "Properties.h"

// A snapshot for imaging a card side: the given model document, card size and ribbon, and every
// setting that the card-side imaging reads, at its usual value, so that a side starts without
// log lines. Tests change single settings with set().
MediaSnapshot imagingSnapshot(const std::string& xml, const std::string& ribbon,
                              const std::string& card = "Tiny");

// Sets the enabled flag of a property that the snapshot already holds.
void setPropertyEnabled(const boost::shared_ptr<Properties>& props, EnumCategory::Category category,
                        EnumProperty::Property property, bool enabled);

// The whole content of a file; fails the calling test when it cannot be read.
std::string readTextFile(const std::string& path);
