// SPDX-License-Identifier: Apache-2.0
#include "PortComm.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "CupsDeviceUri.h"
#include "LineBreaks.h"
#include "PortControlBase.h"
#include "QueryAddress.h"
#include "TCPPortControl.h"
#include "USBPortControl.h"

namespace {

constexpr const char* QUERY_SERVICE_PORT = "5402";
constexpr unsigned NETWORK_TIMEOUT = 2;
constexpr unsigned NETWORK_RETRIES = 2;
constexpr unsigned USB_TIMEOUT = 3;
constexpr unsigned USB_RETRIES = 10;

// "The printer <state> at "<uri>": <why>.", the URI without its user info.
std::string printerText(const char* state, const std::string& uri, const std::string& why) {
    return std::string("The printer ") + state + " at \"" + uriForMessages(uri) + "\": " + why +
           ".";
}

} // namespace

PortComm::PortComm(const char* queue, int unused) : mUnused(unused) {
    if (queue != nullptr && *queue != '\0') {
        mQueue = queue;
        unsigned status = 0;
        Open(queue, status);
    }
}

PortComm::~PortComm() = default;

void PortComm::Open(const char* queue, unsigned& status) {
    if (queue != nullptr) {
        mQueue = queue;
    }
    // The transport keeps its own copies of the address, so it can go before they change.
    mPort.reset();
    mOpened = false;
    if (!getPrinterInfo()) {
        if (!mFault.empty()) {
            throw UnqueryableDevice(mFault);
        }
        throw std::runtime_error(mNotFoundYet.empty() ? "Error opening printer port."
                                                      : mNotFoundYet);
    }
    if (mType == PORT_NETWORK) {
        mPort.reset(new TCPPortControl(mAddresses, NETWORK_TIMEOUT, NETWORK_RETRIES));
    } else {
        mPort.reset(new USBPortControl(mModel.c_str(), mSerial.c_str(), USB_TIMEOUT, USB_RETRIES));
    }
    mOpened = true;
    status = 0;
}

bool PortComm::getPrinterURI(std::string& uri) {
    if (mDeviceUri.empty()) {
        mDeviceUri = queryDeviceUri(mQueue);
    }
    if (!mDeviceUri.empty()) {
        uri = mDeviceUri;
        return true;
    }
    // The filter runs under CUPS, which names the device in the environment; that value is
    // read afresh every time. An empty one names nothing.
    const char* fromEnvironment = std::getenv("DEVICE_URI");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        uri = fromEnvironment;
        return true;
    }
    return false;
}

bool PortComm::getPrinterInfo() {
    mFault.clear();
    mNotFoundYet.clear();
    std::string uri;
    if (!getPrinterURI(uri)) {
        // cupsd always names the device; without a server that knows the queue and without
        // DEVICE_URI (a filter run by hand) no printer will ever be named, and asking again
        // cannot help.
        mFault = "Unable to find DEVICE_URI";
        return false;
    }
    const QueryAddress address = parseQueryAddress(uri);
    if (address.kind == QueryAddress::NETWORK) {
        // Resolved here: a name that does not resolve is known before anything waits.
        TcpResolution resolution = resolveTcpHostOnce(address.host, QUERY_SERVICE_PORT);
        if (resolution.addresses.empty()) {
            const std::string why = "host \"" + hostForMessages(uri, address.host) +
                                    "\" does not resolve (" + resolution.why + ")";
            if (resolution.temporary) {
                // As a printer that does not answer: asking again later may find it.
                mNotFoundYet = printerText("is not found yet", uri, why);
            } else {
                mFault = printerText("cannot be queried", uri, why);
            }
            return false;
        }
        mHost = address.host;
        // The printer answers queries on its own port, whatever port prints.
        mPortText = QUERY_SERVICE_PORT;
        mAddresses = std::move(resolution.addresses);
        mType = PORT_NETWORK;
        return true;
    }
    if (address.kind == QueryAddress::USB) {
        mMaker = address.maker;
        mModel = address.model;
        mSerial = address.serial;
        decodeURI(mMaker);
        trim(mMaker);
        decodeURI(mModel);
        trim(mModel);
        mModel = "Vorna " + mModel;
        mType = PORT_USB;
        return true;
    }
    mFault = printerText("cannot be queried", uri, address.fault);
    return false;
}

bool PortComm::decodeURI(std::string& text) {
    bool replaced = false;
    std::string::size_type percent;
    // Always from the start again: a decoded "%" is decoded once more with what follows it.
    while ((percent = text.find('%')) != std::string::npos) {
        std::string digits = text.substr(percent + 1, 2);
        long value = std::strtol(digits.c_str(), nullptr, 16);
        text.replace(percent, 1 + digits.size(), 1, static_cast<char>(value));
        replaced = true;
    }
    return replaced;
}

void PortComm::rtrim(std::string& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
}

void PortComm::ltrim(std::string& text) {
    std::string::size_type start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    text.erase(0, start);
}

void PortComm::trim(std::string& text) {
    rtrim(text);
    ltrim(text);
}

PortControlBase& PortComm::transport() {
    if (!mOpened || mPort == nullptr) {
        throw std::runtime_error("PortComm was improperly opened.");
    }
    return *mPort;
}

bool PortComm::SendRecvData(unsigned char* command, unsigned length, unsigned char* reply,
                            unsigned* replyLength) {
    return transport().SendRecvData(command, length, reply, replyLength);
}

bool PortComm::OpenPort() {
    return transport().OpenPort();
}

void PortComm::ClosePort() {
    transport().ClosePort();
}

bool PortComm::isPortOpen() {
    return transport().isPortOpen();
}
