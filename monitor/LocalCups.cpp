// SPDX-License-Identifier: Apache-2.0
#include "LocalCups.h"

// Returns a request the caller must free, here by handing it to cupsDoRequest; printerUri is
// overwritten with the URI used.
ipp_t* newGetJobsRequest(const std::string& queue, std::string& printerUri) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    printerUri = localPrinterUri(queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri.c_str());
    return request;
}
