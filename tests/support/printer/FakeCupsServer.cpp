// SPDX-License-Identifier: Apache-2.0
#include "FakeCupsServer.h"

#include <cups/cups.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint16_t SERVER_PORT = 631;

struct MemoryReader {
    const std::vector<uint8_t>* data;
    size_t at = 0;
};

ssize_t readFromMemory(void* context, ipp_uchar_t* buffer, size_t bytes) {
    auto* reader = static_cast<MemoryReader*>(context);
    size_t count = std::min(bytes, reader->data->size() - reader->at);
    std::memcpy(buffer, reader->data->data() + reader->at, count);
    reader->at += count;
    return static_cast<ssize_t>(count);
}

ssize_t writeToMemory(void* context, ipp_uchar_t* buffer, size_t bytes) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), buffer, buffer + bytes);
    return static_cast<ssize_t>(bytes);
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The value of a header in a lower-cased request head, or "" when absent.
std::string headerValue(const std::string& head, const std::string& name) {
    std::string::size_type at = head.find("\r\n" + name + ":");
    if (at == std::string::npos) {
        return "";
    }
    at += name.size() + 3;
    std::string::size_type end = head.find("\r\n", at);
    std::string value = head.substr(at, end - at);
    value.erase(0, value.find_first_not_of(' '));
    return value;
}

} // namespace

FakeCupsServer::FakeCupsServer(std::string deviceUri)
    : LoopbackServer(SERVER_PORT, true), mDeviceUri(std::move(deviceUri)) {
    mServer = std::make_unique<ScopedCupsServer>(host() + ":" + portText());
    start();
}

FakeCupsServer::~FakeCupsServer() {
    stop();
}

std::vector<FakeCupsServer::Request> FakeCupsServer::requests() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

void FakeCupsServer::serve(int connection, unsigned) {
    std::string head;
    std::vector<uint8_t> body;
    while (readHttpRequest(connection, head, body)) {
        answer(connection, head, body);
    }
}

bool FakeCupsServer::readHttpRequest(int connection, std::string& head,
                                     std::vector<uint8_t>& body) {
    head.clear();
    body.clear();
    uint8_t byte;
    while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
        if (!readExact(connection, &byte, 1)) {
            return false;
        }
        head.push_back(static_cast<char>(byte));
    }
    std::string headers = lowerCase(head);
    if (headerValue(headers, "expect") == "100-continue") {
        static const char goOn[] = "HTTP/1.1 100 Continue\r\n\r\n";
        sendAll(connection, reinterpret_cast<const uint8_t*>(goOn), sizeof goOn - 1);
    }
    if (headerValue(headers, "transfer-encoding") == "chunked") {
        for (;;) {
            std::string sizeLine;
            while (sizeLine.size() < 2 || sizeLine.compare(sizeLine.size() - 2, 2, "\r\n") != 0) {
                if (!readExact(connection, &byte, 1)) {
                    return false;
                }
                sizeLine.push_back(static_cast<char>(byte));
            }
            size_t size = std::strtoul(sizeLine.c_str(), nullptr, 16);
            std::vector<uint8_t> chunk(size + 2);
            if (!readExact(connection, chunk.data(), chunk.size())) {
                return false;
            }
            if (size == 0) {
                return true;
            }
            body.insert(body.end(), chunk.begin(), chunk.end() - 2);
        }
    }
    body.resize(std::strtoul(headerValue(headers, "content-length").c_str(), nullptr, 10));
    return readExact(connection, body.data(), body.size());
}

void FakeCupsServer::answer(int connection, const std::string& head,
                            const std::vector<uint8_t>& body) {
    ipp_t* request = ippNew();
    MemoryReader reader{&body};
    Request seen;
    std::string::size_type resourceStart = head.find(' ') + 1;
    seen.resource = head.substr(resourceStart, head.find(' ', resourceStart) - resourceStart);
    std::vector<uint8_t> out;
    if (ippReadIO(&reader, readFromMemory, 1, nullptr, request) == IPP_STATE_DATA) {
        seen.operation = ippGetOperation(request);
        if (ipp_attribute_t* uri = ippFindAttribute(request, "printer-uri", IPP_TAG_URI)) {
            seen.printerUri = ippGetString(uri, 0, nullptr);
        }
        ipp_t* response = ippNewResponse(request);
        if (!mDeviceUri.empty()) {
            ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                         mDeviceUri.c_str());
        }
        ippWriteIO(&out, writeToMemory, 1, nullptr, response);
        ippDelete(response);
    }
    ippDelete(request);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRequests.push_back(seen);
    }
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                        std::to_string(out.size()) + "\r\n\r\n";
    sendAll(connection, reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
    sendAll(connection, out.data(), out.size());
}
