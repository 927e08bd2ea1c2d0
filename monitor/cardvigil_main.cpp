// SPDX-License-Identifier: Apache-2.0
#include "CardvigilProgram.h"

// The process exit status is whatever runCardvigil returns.
int main(int argc, char** argv) {
    return runCardvigil(argc, argv, realMonitorSystem());
}
