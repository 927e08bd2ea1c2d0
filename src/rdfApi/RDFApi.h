// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

#include "PrintLine.h"

class Document;
class Properties;
class PropertiesSetup;

// The object behind one RDF API handle: the printer model's property store, the current
// document, and the handle, document and page states that decide which calls are allowed.
class RDFApi {
public:
    // Parses the printer-model XML and selects the model (null texts count as empty).
    RDFApi(const char* xmlProperties, const char* printerModel);
    ~RDFApi();
    RDFApi(const RDFApi&) = delete;
    RDFApi& operator=(const RDFApi&) = delete;

    bool IsValidHandle() const { return mHandleValid; }
    bool IsValidDocument() const { return mHandleValid && mDocumentValid; }
    bool IsValidPage() const { return mHandleValid && mDocumentValid && mPageValid; }
    void SetInvalidHandle() { mHandleValid = false; }
    void SetInvalidDocument() { mDocumentValid = false; }
    void SetInvalidPage() { mPageValid = false; }

    int StartDocument(FILE* out);
    int StartPage(const char* pageProperties);
    int EndPage();
    int EndDocument();
    int WritePrintLine(PrintLine* line);
    int WriteMagneticTrack(const char* text, int track);
    int EnableLogging(int levelMask, FILE* stream);
    int DisableLogging();

    // Both throw RdfException on failure (including ERROR_HANDLE_STATUS_INVALID).
    void SetPropertyValue(const std::string& category, const std::string& property,
                          const std::string& value);
    void GetPropertyValue(const std::string& category, const std::string& property,
                          std::string& value);

    // The columns and lines of the job's card side at these resolutions: the card's image area,
    // which a page fills one row per line. Throws RdfException where the core makes no side at
    // them.
    void GetCardSideSize(unsigned resolutionX, unsigned resolutionY, unsigned& columns,
                         unsigned& lines);

    void LogPrint(unsigned short flags, const char* format, const char* file, unsigned line,
                  const char* function, va_list args);

private:
    boost::shared_ptr<Properties> snapshot() const;

    std::unique_ptr<PropertiesSetup> mPropertiesSetup;
    std::unique_ptr<Document> mDocument;
    bool mHandleValid;
    bool mDocumentValid;
    bool mPageValid;
};
