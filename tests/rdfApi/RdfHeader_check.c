/* SPDX-License-Identifier: Apache-2.0 */
/* Compiled as C and linked against the flat API library alone: the flat API must serve C
   callers. Exits 0 when the calls answer as documented. */
#include <stdio.h>

#include "Rdf.h"

static int logThrough(InternalApiHandle* handle, const char* format, ...) {
    va_list args;
    int result;
    va_start(args, format);
    result = RdfVlogPrint(handle, 8, format, "check.c", 1, "logThrough", args);
    va_end(args);
    return result;
}

int main(void) {
    InternalApiHandle* handle = NULL;
    unsigned size = 0;
    char buffer[4];
    if (RdfCreateHandle(&handle, NULL, "none") != (int)0xE0000000u || handle != NULL) {
        return 1;
    }
    if (RdfStartDocument(NULL, stdout) != (int)0xE1000000u ||
        RdfGetPropertyValue(NULL, "Hidden", "ResolutionX", buffer, &size) != (int)0xE1000000u ||
        RdfLogPrint(NULL, 8, "%s", "check.c", 2, "main", "text") != (int)0xE1000000u ||
        logThrough(NULL, "%d", 1) != (int)0xE1000000u ||
        RdfDestroyHandle(NULL) != (int)0xE1000000u) {
        return 2;
    }
    return 0;
}
