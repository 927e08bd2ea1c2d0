// SPDX-License-Identifier: Apache-2.0
#include "SnapshotBuilder.h"

// Each set() stores a Prop in the shared Properties that build() returns. The two-string
// constructor delegates first, so mProperties exists before its set() calls.
SnapshotBuilder::SnapshotBuilder() : mProperties(new Properties()) {}

SnapshotBuilder::SnapshotBuilder(const std::string& model, const std::string& xml)
    : SnapshotBuilder() {
    if (!model.empty()) {
        set(EnumCategory::Hidden, EnumProperty::PrinterModel, model);
    }
    if (!xml.empty()) {
        for (EnumProperty::Property entry :
             {EnumProperty::Algebraic, EnumProperty::Card, EnumProperty::Ribbon, EnumProperty::Film,
              EnumProperty::Laminate}) {
            set(EnumCategory::MediaSupport, entry, xml);
        }
    }
}
