// SPDX-License-Identifier: Apache-2.0
#include "LaminateDeviceIds.h"

#include "EnumLamination.h"
#include "LaminateSupport.h"

namespace {

// Builds the laminate support of one laminator number and asks it for its device id; `id` starts
// at 0, so 0 is returned whenever getDeviceId leaves it unwritten.
int deviceIdOf(const boost::shared_ptr<Properties>& props, int laminatorNumber) {
    boost::shared_ptr<LaminateSupport> laminate = LaminateSupport::createLaminateSupport(
        props, static_cast<EnumLaminatorNumber::LaminatorNumber>(laminatorNumber));
    int id = 0;
    laminate->getDeviceId(id);
    return id;
}

} // namespace

void readLaminateDeviceIds(const boost::shared_ptr<Properties>& props, int& deviceId1,
                           int& deviceId2) {
    // Laminator number 1 reads the Lamination1 laminate, number 0 the Lamination2 one.
    deviceId1 = deviceIdOf(props, 1);
    // The ids are read separately, so a failure on the second leaves `deviceId1` already set.
    deviceId2 = deviceIdOf(props, 0);
}
