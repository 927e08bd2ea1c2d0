/* SPDX-License-Identifier: Apache-2.0 */
#ifndef RDF_PRINT_LINE_H
#define RDF_PRINT_LINE_H

/* The print-line record of the RDF API: one or more raster lines handed to the driver core.
   Plain C so that C callers can fill it; the core reads it and may rewrite the pixel bytes during
   the call, but keeps no pointer into it afterwards. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PrintLine {
    int32_t iLineCount; /* number of lines held */
    int32_t iWidth;     /* pixels per line */
    int32_t iReserved1; /* read and written by nobody */
    int32_t iReserved2; /* read and written by nobody */
    int32_t iBpp;       /* bits per pixel: 1, 8 or 32 */
    int32_t iImageType; /* one of IMAGE_TYPE */
    /* First byte of the first line. A 32-bit pixel is red, green, blue and a black byte in memory
       order; a 1-bit line holds its leftmost pixel in bit 7 of its first byte. */
    unsigned char* pData;
} PrintLine;

/* What a line carries, and so which panels it feeds. */
enum IMAGE_TYPE {
    IMAGE_TYPE_COLOR = 16,
    IMAGE_TYPE_COLOR_RESIN_BLACK = 17, /* colour; a low black byte also prints resin black */
    IMAGE_TYPE_RESIN_BLACK = 32,
    IMAGE_TYPE_F_PANEL = 33,
    IMAGE_TYPE_I_PANEL = 34,
    IMAGE_TYPE_PRINT_AREA_MASK = 48,
    IMAGE_TYPE_K_PANEL_MASK = 49,
    IMAGE_TYPE_RESIN_SCRAMBLE_1 = 64,
    IMAGE_TYPE_RESIN_SCRAMBLE_2 = 65
};

/* Bytes from the start of one line to the start of the next: ceil(iWidth * iBpp / 8), formed in
   64 bits so that no width overflows; 0 for a negative width or depth. */
static inline int64_t printLineStride(const PrintLine* line) {
    int64_t bits = (int64_t)line->iWidth * (int64_t)line->iBpp;
    return bits > 0 ? (bits + 7) / 8 : 0;
}

#ifdef __cplusplus
}
#endif

#endif
