/* SPDX-License-Identifier: Apache-2.0 */
/* Compiled as C only: the print-line record must stay usable by C callers. */
#include "PrintLine.h"

int64_t printLineHeaderCheck(void) {
    unsigned char pixels[6] = {0};
    PrintLine line = {3, 10, 0, 0, 1, IMAGE_TYPE_PRINT_AREA_MASK, pixels};
    return printLineStride(&line);
}
