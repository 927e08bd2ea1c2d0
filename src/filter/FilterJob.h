// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cups/raster.h>

#include <cstdio>

#include "PageSink.h"

class ColorTransform;
class RandomSource;
class RasterInput;

// What the page steps of one job share: where lines and tracks go, where the raster rows come
// from (and the input behind them, when it is watched: see RasterInput), the spool the core
// writes the printer stream into (none: not the page loop's to cut), the job's colour matching
// (none: pixels copied) and random source (none: the system's), the queue name for messages,
// the job's exit status, which a refused line or track sets to 1, and whether the job has been
// cancelled (none: never). Once cancelled, no further line goes out and the steps return, so
// that the caller can end the page and the job. pageCutShort is set when the raster ended inside
// a page's rows (not in a cancelled job): that page's card cannot go out whole.
struct FilterJob {
    PageSink* sink = nullptr;
    cups_raster_t* raster = nullptr;
    const RasterInput* input = nullptr;
    FILE* spool = nullptr;
    const ColorTransform* color = nullptr;
    RandomSource* random = nullptr;
    const char* printerName = "";
    int* exitCode = nullptr;
    bool (*cancelled)() = nullptr;
    bool pageCutShort = false;
};

// Hands one line to the job's sink. A refusal sets the exit status to 1; returns whether the line
// was taken. A cancelled job takes no line (and its exit status stays).
bool sendPrintLine(FilterJob& job, PrintLine& line);

// Marks the job as failed.
void failJob(FilterJob& job);

// Whether the job has been cancelled.
bool jobCancelled(const FilterJob& job);
