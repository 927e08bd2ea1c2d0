// SPDX-License-Identifier: Apache-2.0
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "ErrorDefinition.h"
#include "InternalApiHandle.h"
#include "Logging.h"
#include "RDFApi.h"
#include "Rdf.h"
#include "RdfException.h"
#include "StderrLine.h"

namespace {

// Logged as the file name of every caught exception, with __LINE__ giving the logPrint call's own
// line, not the line of the failing call.
const char kSourceName[] = "src/rdfApi/Rdf";

int resultOf(const ErrorDefinition& error) {
    return static_cast<int>(error.code);
}

// Takes the code from the exception through RdfException::getErrorCode, which accepts any
// std::exception, logs it with e.what() at the critical level and returns it for the C caller.
int reportCaught(const std::exception& e, const char* function) {
    const uint32_t code = RdfException::getErrorCode(e);
    logPrint(RDF_LOG_CRIT, "Caught exception %s , error code: %x", kSourceName, __LINE__, function,
             e.what(), code);
    return static_cast<int>(code);
}

// Texts of the caller become strings first; a missing text is a caller's logic error.
std::string textOf(const char* text) {
    // A null text throws std::logic_error, so forward or RdfCreateHandle logs it and returns the
    // code getErrorCode gives for it.
    if (text == nullptr) {
        throw std::logic_error("null text argument");
    }
    return std::string(text);
}

// Failure step for calls whose failure changes no handle, document or page state.
void noStateStep(RDFApi&) {}

// Checks the handle, then runs the call on its API object. A standard exception is logged and
// its code returned after the state step for failures has been taken.
template <typename Call, typename StateStep>
int forward(InternalApiHandle* handle, const char* function, Call call, StateStep onFailure) {
    // An invalid handle returns ERROR_HANDLE_INVALID without logging and without reading the
    // pointer's memory.
    if (!checkHandle(handle)) {
        return resultOf(ERROR_HANDLE_INVALID);
    }
    RDFApi& api = *handle->api;
    try {
        // A nonzero code returned by the call is passed through as it is; the failure step runs
        // only for a thrown standard exception, after it has been logged.
        return call(api);
    } catch (const std::exception& e) {
        const int code = reportCaught(e, function);
        onFailure(api);
        return code;
    }
}

} // namespace

extern "C" {

int RdfCreateHandle(InternalApiHandle** handle, const char* xmlProperties,
                    const char* printerModel) {
    try {
        // A null output pointer is refused before the XML is parsed.
        if (handle == nullptr) {
            throw RdfException(ERROR_INVALID_ARGUMENT);
        }
        const std::string xml = textOf(xmlProperties);
        const std::string model = textOf(printerModel);
        // Both objects stay owned by unique_ptr until registration succeeds, so a throw from the
        // XML parsing, an allocation or the insert frees whatever was made and leaves the set
        // unchanged.
        std::unique_ptr<RDFApi> api(new RDFApi(xml.c_str(), model.c_str()));
        std::unique_ptr<InternalApiHandle> record(new InternalApiHandle());
        record->guard1 = InternalApiHandle::kGuard;
        record->api = api.get();
        record->guard2 = InternalApiHandle::kGuard;
        registerApiHandle(record.get());
        api.release();
        *handle = record.release();
        return 0;
    } catch (const std::exception& e) {
        return reportCaught(e, "RdfCreateHandle");
    }
}

int RdfDestroyHandle(InternalApiHandle* handle) {
    if (!checkHandle(handle)) {
        return resultOf(ERROR_HANDLE_INVALID);
    }
    // Unregistered first and its guards zeroed, so this pointer fails checkHandle from now on,
    // even when a later call passes it again.
    unregisterApiHandle(handle);
    RDFApi* api = handle->api;
    handle->guard1 = 0;
    handle->guard2 = 0;
    handle->api = nullptr;
    // Deleting the API object drops any open document without ending its card.
    delete api;
    delete handle;
    return 0;
}

int RdfEnableLogging(InternalApiHandle* handle, int levelMask, FILE* stream) {
    if (!checkHandle(handle)) {
        return resultOf(ERROR_HANDLE_INVALID);
    }
    return handle->api->EnableLogging(levelMask, stream);
}

int RdfDisableLogging(InternalApiHandle* handle) {
    if (!checkHandle(handle)) {
        return resultOf(ERROR_HANDLE_INVALID);
    }
    return handle->api->DisableLogging();
}

int RdfSetPropertyValue(InternalApiHandle* handle, const char* category, const char* property,
                        const char* value) {
    return forward(
        handle, "RdfSetPropertyValue",
        [&](RDFApi& api) {
            // Each text is checked for null before the call, and a null one is reported as a
            // caught exception.
            api.SetPropertyValue(textOf(category), textOf(property), textOf(value));
            return 0;
        },
        noStateStep);
}

int RdfGetPropertyValue(InternalApiHandle* handle, const char* category, const char* property,
                        char* buffer, unsigned* size) {
    return forward(
        handle, "RdfGetPropertyValue",
        [&](RDFApi& api) {
            const std::string categoryName = textOf(category);
            const std::string propertyName = textOf(property);
            // The names are checked before the output pointers, so a null name fails the same way
            // even when buffer is null.
            if (buffer == nullptr || size == nullptr) {
                throw RdfException(ERROR_INVALID_ARGUMENT);
            }
            std::string value;
            api.GetPropertyValue(categoryName, propertyName, value);
            // Strictly shorter, since the NUL needs a byte too: a 3-character value with *size 4
            // is copied, but with *size 3 it is not, *size becomes 3 and the caller must retry
            // with at least 4.
            if (value.size() < *size) {
                std::memcpy(buffer, value.c_str(), value.size() + 1);
                return 0;
            }
            *size = static_cast<unsigned>(value.size());
            return resultOf(ERROR_BUFFER_TOO_SMALL);
        },
        noStateStep);
}

int RdfStartDocument(InternalApiHandle* handle, FILE* out) {
    // A failed start marks the document invalid, so pages are refused until a later StartDocument
    // succeeds.
    return forward(
        handle, "RdfStartDocument", [&](RDFApi& api) { return api.StartDocument(out); },
        [](RDFApi& api) { api.SetInvalidDocument(); });
}

int RdfGetCardSideSize(InternalApiHandle* handle, unsigned resolutionX, unsigned resolutionY,
                       unsigned* columns, unsigned* lines) {
    return forward(
        handle, "RdfGetCardSideSize",
        [&](RDFApi& api) {
            // Null outputs are refused inside the call so that the failure is logged like the
            // others.
            if (columns == nullptr || lines == nullptr) {
                throw RdfException(ERROR_INVALID_ARGUMENT);
            }
            api.GetCardSideSize(resolutionX, resolutionY, *columns, *lines);
            return 0;
        },
        noStateStep);
}

int RdfStartPage(InternalApiHandle* handle, const char* pageProperties) {
    // A failed start marks the page invalid, so print lines and tracks are refused until a page
    // starts.
    return forward(
        handle, "RdfStartPage", [&](RDFApi& api) { return api.StartPage(pageProperties); },
        [](RDFApi& api) { api.SetInvalidPage(); });
}

int RdfWriteMagneticTrack(InternalApiHandle* handle, const char* text, int track) {
    return forward(
        handle, "RdfWriteMagneticTrack",
        [&](RDFApi& api) {
            // The copy rejects a null text and lives until the write returns.
            const std::string copy = textOf(text);
            return api.WriteMagneticTrack(copy.c_str(), track);
        },
        noStateStep);
}

int RdfWritePrintLine(InternalApiHandle* handle, PrintLine* line) {
    return forward(
        handle, "RdfWritePrintLine", [&](RDFApi& api) { return api.WritePrintLine(line); },
        noStateStep);
}

int RdfEndPage(InternalApiHandle* handle) {
    // Checked here too, so an invalid handle returns before stderrLine writes the exit-code line.
    if (!checkHandle(handle)) {
        return resultOf(ERROR_HANDLE_INVALID);
    }
    const int result = forward(
        handle, "RdfEndPage", [](RDFApi& api) { return api.EndPage(); },
        [](RDFApi& api) { api.SetInvalidPage(); });
    // Written for every outcome past the handle check, including codes of exceptions caught in
    // forward.
    stderrLine("RdfEndPage ExitCode: %x", static_cast<unsigned>(result));
    return result;
}

int RdfEndDocument(InternalApiHandle* handle) {
    return forward(
        handle, "RdfEndDocument", [](RDFApi& api) { return api.EndDocument(); },
        [](RDFApi& api) { api.SetInvalidDocument(); });
}

int RdfVlogPrint(InternalApiHandle* handle, unsigned short flags, const char* format,
                 const char* file, unsigned line, const char* function, va_list args) {
    return forward(
        handle, "RdfVlogPrint",
        [&](RDFApi& api) {
            // Called only to refuse a null format; the string it makes is discarded.
            textOf(format);
            va_list copy;
            // The formatting works on a copy, so the list passed in is not advanced by it.
            va_copy(copy, args);
            api.LogPrint(flags, format, file != nullptr ? file : "", line,
                         function != nullptr ? function : "", copy);
            va_end(copy);
            return 0;
        },
        noStateStep);
}

int RdfLogPrint(InternalApiHandle* handle, unsigned short flags, const char* format,
                const char* file, unsigned line, const char* function, ...) {
    va_list args;
    // The variable arguments start after function, the last named parameter, and the list is ended
    // after RdfVlogPrint returns.
    va_start(args, function);
    const int result = RdfVlogPrint(handle, flags, format, file, line, function, args);
    va_end(args);
    return result;
}

} // extern "C"
