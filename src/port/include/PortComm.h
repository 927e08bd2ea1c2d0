// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The transport is the port layer's own business: its users hold the port, not the transport.
class PortControlBase;
struct TcpAddress;

// The queue names no printer that can be queried: no device URI at all (no server knows the queue
// and DEVICE_URI is unset or empty), a scheme without a query port, a URI that cannot be read, a
// host name that does not resolve. Asking again cannot help. The text names the URI (without its
// user info) and why. A host that the resolver cannot answer for now is no such device: the port
// is not found yet.
class UnqueryableDevice : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The printer port of one CUPS queue: finds the queue's device URI, chooses the network or the
// USB transport from its scheme and forwards the port operations to it.
class PortComm {
public:
    enum PortType { PORT_NONE = 0, PORT_USB = 1, PORT_NETWORK = 2 };

    // With a queue name, opens at once (and throws std::runtime_error when the queue's printer
    // cannot be reached, UnqueryableDevice when its device URI can never serve). The integer is
    // kept for the callers' sake only.
    PortComm(const char* queue, int unused);
    ~PortComm();

    PortComm(const PortComm&) = delete;
    PortComm& operator=(const PortComm&) = delete;

    // Finds the printer and creates its transport, still closed. Throws as the constructor.
    void Open(const char* queue, unsigned& status);

    // The device URI from the local CUPS server (kept once found), else a non-empty DEVICE_URI;
    // false when neither names one.
    bool getPrinterURI(std::string& uri);
    // Reads the device URI into type and address (a host name is resolved, once per process).
    // False when its host cannot be resolved for now, or when there is no URI or no query port
    // can be made from it (getFault() then says why).
    bool getPrinterInfo();
    const std::string& getFault() const { return mFault; }
    static bool decodeURI(std::string& text);
    static void trim(std::string& text);
    static void rtrim(std::string& text);
    static void ltrim(std::string& text);

    bool SendRecvData(unsigned char* command, unsigned length, unsigned char* reply,
                      unsigned* replyLength);
    bool OpenPort();
    void ClosePort();
    bool isPortOpen();

    int getType() const { return mType; }
    const std::string& getHost() const { return mHost; }
    const std::string& getPortText() const { return mPortText; }
    const std::string& getMaker() const { return mMaker; }
    const std::string& getModel() const { return mModel; }
    const std::string& getSerial() const { return mSerial; }
    PortControlBase* getTransport() const { return mPort.get(); }

private:
    PortControlBase& transport();

    std::unique_ptr<PortControlBase> mPort;
    // Kept as the caller passed it; nothing reads it.
    [[maybe_unused]] int mUnused;
    int mType = PORT_NONE;
    std::string mQueue;
    std::string mDeviceUri;
    std::string mHost;
    std::string mPortText;
    std::string mMaker;
    std::string mModel;
    std::string mSerial;
    std::vector<TcpAddress> mAddresses;
    std::string mFault;
    // Why the printer is not found for now (its host cannot be resolved yet).
    std::string mNotFoundYet;
    bool mOpened = false;
};
