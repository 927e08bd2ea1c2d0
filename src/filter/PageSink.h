// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "Rdf.h"

// Where the page steps hand their print lines and magnetic tracks: the driver core in a job,
// something else in tests and benchmarks. Results are those of the RDF API: 0 or an error code.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual int writePrintLine(PrintLine* line) = 0;
    virtual int writeMagneticTrack(const char* text, int track) = 0;
};

// The driver core of a job, through its RDF handle.
class RdfPageSink : public PageSink {
public:
    explicit RdfPageSink(InternalApiHandle* handle) : mHandle(handle) {}
    int writePrintLine(PrintLine* line) override { return RdfWritePrintLine(mHandle, line); }
    int writeMagneticTrack(const char* text, int track) override {
        return RdfWriteMagneticTrack(mHandle, text, track);
    }

private:
    InternalApiHandle* mHandle;
};
