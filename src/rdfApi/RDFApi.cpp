// SPDX-License-Identifier: Apache-2.0
#include "RDFApi.h"

#include <algorithm>

#include "CardSupport.h"
#include "Document.h"
#include "EnumCategory.h"
#include "EnumProperty.h"
#include "ErrorDefinition.h"
#include "Logging.h"
#include "Prop.h"
#include "PropertiesSetup.h"
#include "RdfException.h"
#include "SideGeometry.h"

namespace {

const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

// A new object has a usable handle but no document or page until StartDocument succeeds.
RDFApi::RDFApi(const char* xmlProperties, const char* printerModel)
    : mPropertiesSetup(new PropertiesSetup(orEmpty(printerModel), orEmpty(xmlProperties))),
      mHandleValid(true), mDocumentValid(false), mPageValid(false) {}

// The property store is released before the document; an open document is dropped here without its
// pending card being ended, since the Document destructor only frees its parts.
RDFApi::~RDFApi() {
    mPropertiesSetup.reset();
    mDocument.reset();
}

// Every call builds a fresh Properties from the setup, so each document and page step sees the
// settings as they stand at that call, including the page properties set by StartPage.
boost::shared_ptr<Properties> RDFApi::snapshot() const {
    return mPropertiesSetup->createProperties();
}

int RDFApi::StartDocument(FILE* out) {
    if (!IsValidHandle()) {
        return static_cast<int>(ERROR_HANDLE_STATUS_INVALID.code);
    }
    // Only a valid handle is needed, so a document still open is replaced: the old one is
    // destroyed before the new one is made.
    mDocument.reset();
    mDocument.reset(new Document());
    const int result = mDocument->StartDocument(snapshot(), out);
    if (result == 0) {
        mDocumentValid = true;
        mPageValid = false;
    }
    return result;
}

int RDFApi::StartPage(const char* pageProperties) {
    if (!IsValidDocument()) {
        return static_cast<int>(ERROR_DOCUMENT_STATUS_INVALID.code);
    }
    // The previous page's properties are cleared first, so a null pageProperties starts the page
    // with none instead of inheriting them.
    mPropertiesSetup->setPageProperties("");
    int result = 0;
    try {
        if (pageProperties != nullptr) {
            mPropertiesSetup->setPageProperties(pageProperties);
        }
        result = mDocument->StartPage(snapshot());
    } catch (...) {
        // The page's properties must not outlive the page that failed to start.
        mPropertiesSetup->setPageProperties("");
        // mPageValid keeps its old value here; the C layer's failure step then marks the page
        // invalid.
        throw;
    }
    if (result == 0) {
        mPageValid = true;
    }
    return result;
}

int RDFApi::EndPage() {
    if (!IsValidDocument()) {
        return static_cast<int>(ERROR_DOCUMENT_STATUS_INVALID.code);
    }
    // Only a valid document is needed, and the page state is cleared before Document::EndPage
    // runs, so a page whose end throws takes no more lines.
    mPageValid = false;
    return mDocument->EndPage(snapshot());
}

int RDFApi::EndDocument() {
    if (!IsValidHandle()) {
        return static_cast<int>(ERROR_HANDLE_STATUS_INVALID.code);
    }
    // Checks that a document exists rather than IsValidDocument, so a document marked invalid
    // after a failure can still be ended and its pending duplex card closed.
    if (!mDocument) {
        return static_cast<int>(ERROR_DOCUMENT_STATUS_INVALID.code);
    }
    mDocumentValid = false;
    mPageValid = false;
    return mDocument->EndDocument(snapshot());
}

int RDFApi::WritePrintLine(PrintLine* line) {
    if (!IsValidPage()) {
        return static_cast<int>(ERROR_PAGE_STATUS_INVALID.code);
    }
    return mDocument->WritePrintLine(line);
}

int RDFApi::WriteMagneticTrack(const char* text, int track) {
    if (!IsValidPage()) {
        return static_cast<int>(ERROR_PAGE_STATUS_INVALID.code);
    }
    return mDocument->WriteMagneticTrack(text, track);
}

int RDFApi::EnableLogging(int levelMask, FILE* /*stream*/) {
    if (!IsValidHandle()) {
        return static_cast<int>(ERROR_HANDLE_STATUS_INVALID.code);
    }
    // Only the low 16 bits of the mask reach the log level, so 0x10003 becomes 0x0003; the stream
    // argument is ignored.
    logSetLogLevel(static_cast<uint16_t>(levelMask));
    return 0;
}

int RDFApi::DisableLogging() {
    if (!IsValidHandle()) {
        return static_cast<int>(ERROR_HANDLE_STATUS_INVALID.code);
    }
    return 0;
}

void RDFApi::SetPropertyValue(const std::string& category, const std::string& property,
                              const std::string& value) {
    if (!IsValidHandle()) {
        throw RdfException(ERROR_HANDLE_STATUS_INVALID);
    }
    // The names become enum values, the stored Prop is copied out, given the value and written
    // back, so later snapshots carry it.
    Prop prop = mPropertiesSetup->getProperty(EnumCategory::getEnumCategoryFromString(category),
                                              EnumProperty::getEnumPropertyFromString(property));
    prop.setValue(value, nullptr);
    mPropertiesSetup->setProperty(prop);
}

void RDFApi::GetPropertyValue(const std::string& category, const std::string& property,
                              std::string& value) {
    if (!IsValidHandle()) {
        throw RdfException(ERROR_HANDLE_STATUS_INVALID);
    }
    Prop prop = mPropertiesSetup->getProperty(EnumCategory::getEnumCategoryFromString(category),
                                              EnumProperty::getEnumPropertyFromString(property));
    value = prop.getValue();
}

void RDFApi::LogPrint(unsigned short flags, const char* format, const char* file, unsigned line,
                      const char* function, va_list args) {
    vlogPrint(flags, format, file, static_cast<int>(line), function, args);
}

void RDFApi::GetCardSideSize(unsigned resolutionX, unsigned resolutionY, unsigned& columns,
                             unsigned& lines) {
    if (!IsValidHandle()) {
        throw RdfException(ERROR_HANDLE_STATUS_INVALID);
    }
    // Resolutions are checked before any card support is built, so a zero vertical resolution or
    // an unsupported horizontal one throws first.
    Document::checkResolution(resolutionX, resolutionY);
    const boost::shared_ptr<Properties> props = snapshot();
    const SideGeometry side =
        readSideGeometry(props, *CardSupport::createCardSupport(props, resolutionX, resolutionY),
                         resolutionX, resolutionY);
    columns = static_cast<unsigned>(side.imageColumns());
    // A negative line count is clamped to 0 before the unsigned cast, so -5 lines gives 0 rather
    // than a huge value.
    lines = static_cast<unsigned>(std::max(side.imageLines(), 0));
}
