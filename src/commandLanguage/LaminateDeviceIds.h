// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>

class Properties;

// Device ids of the laminates loaded in laminator number 1 (`Lamination1` `Type`) and number 0
// (`Lamination2` `Type`); an empty or non-numeric id gives 0. Media failures propagate.
void readLaminateDeviceIds(const boost::shared_ptr<Properties>& props, int& deviceId1,
                           int& deviceId2);
