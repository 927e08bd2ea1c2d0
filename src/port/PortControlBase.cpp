// SPDX-License-Identifier: Apache-2.0
#include "PortControlBase.h"

// The base defaults do nothing and report success; none of them changes mOpen.
bool PortControlBase::SendRecvData(unsigned char*, unsigned, unsigned char*, unsigned*) {
    return true;
}

bool PortControlBase::OpenPort() {
    return true;
}

void PortControlBase::ClosePort() {}
