/* SPDX-License-Identifier: Apache-2.0 */
#ifndef RDF_API_H
#define RDF_API_H

/* The flat interface of the driver core: one handle per job, the printer model and the job's
   settings, then pages of print lines and magnetic tracks; the printer command language goes to
   the stream given to RdfStartDocument. Every function returns 0 on success or a 32-bit error
   code (0xE1000000 for an invalid handle). */

#include <stdarg.h>
#include <stdio.h>

#include "PrintLine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque to callers. */
typedef struct InternalApiHandle InternalApiHandle;

int RdfCreateHandle(InternalApiHandle** handle, const char* xmlProperties,
                    const char* printerModel);
int RdfDestroyHandle(InternalApiHandle* handle);
int RdfEnableLogging(InternalApiHandle* handle, int levelMask, FILE* stream);
int RdfDisableLogging(InternalApiHandle* handle);
int RdfSetPropertyValue(InternalApiHandle* handle, const char* category, const char* property,
                        const char* value);
/* Copies the value text with its NUL when it is shorter than *size; otherwise stores its length
   in *size and returns 0xE1000010 (buffer too small). */
int RdfGetPropertyValue(InternalApiHandle* handle, const char* category, const char* property,
                        char* buffer, unsigned* size);
/* A null stream means standard output. */
int RdfStartDocument(InternalApiHandle* handle, FILE* out);
/* The columns and lines of the job's card side at these resolutions (dots per inch across and
   along the card): its image area, which a page fills one row per line from its first row on. A
   failure code where the core makes no card side at them. */
int RdfGetCardSideSize(InternalApiHandle* handle, unsigned resolutionX, unsigned resolutionY,
                       unsigned* columns, unsigned* lines);
/* Page-property XML text, or null. */
int RdfStartPage(InternalApiHandle* handle, const char* pageProperties);
/* Track 1 to 3. */
int RdfWriteMagneticTrack(InternalApiHandle* handle, const char* text, int track);
int RdfWritePrintLine(InternalApiHandle* handle, PrintLine* line);
int RdfEndPage(InternalApiHandle* handle);
int RdfEndDocument(InternalApiHandle* handle);
int RdfVlogPrint(InternalApiHandle* handle, unsigned short flags, const char* format,
                 const char* file, unsigned line, const char* function, va_list args);
int RdfLogPrint(InternalApiHandle* handle, unsigned short flags, const char* format,
                const char* file, unsigned line, const char* function, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 7)))
#endif
    ;

#ifdef __cplusplus
}
#endif

#endif
