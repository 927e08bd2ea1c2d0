// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Rdf.h"

// The job the whole-job benchmarks print through the flat API: CR80 cards of the sample model
// with photo-like pages, every correction on.
namespace benchjob {

extern const char kModel[];

using Line = std::vector<unsigned char>;
using Page = std::vector<Line>;

struct JobShape {
    unsigned resolution;
    bool duplex;
    bool encrypted;
};

// The sample printer-model file.
std::string modelsText();

// A page of RGBX lines filling the image area of a CR80 card: photo-like gradients with flat
// areas and text-like edges.
Page pageLines(unsigned resolution, int seed);

// Aborts with a message on standard output (the job's log lines may hide standard error) when
// an API call fails.
void check(int result, const char* what);

// Creates the handle and sets the job's settings (before RdfStartDocument).
InternalApiHandle* openJob(const std::string& models, const JobShape& shape);

// One card side: resolution settings, RdfStartPage, the page's lines (each copied into
// `scratch` first, since colour lines are corrected in place), RdfEndPage.
void printSide(InternalApiHandle* handle, const JobShape& shape, const Page& page,
               std::vector<unsigned char>& scratch);

} // namespace benchjob
