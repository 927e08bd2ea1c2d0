// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "UsbLibrary.h"

// One reply transfer of a fake device: a negative status is a libusb error, otherwise the data
// (possibly none) is what the device hands over.
struct FakeUsbReply {
    int status = 0;
    std::vector<uint8_t> data;
};

// A device on the fake bus.
struct FakeUsbDevice {
    std::string product;
    std::string serial;
    bool openFails = false;
    // Opens that succeed before every further one fails; -1 for no limit.
    int opensLeft = -1;
    bool descriptorFails = false;
    bool stringsFail = false;
    // Answers to the reply transfers, in order; once used up the device has nothing to say.
    std::deque<FakeUsbReply> replies;
    // Result of every command transfer; 0 means "all bytes taken".
    int sendStatus = 0;
};

// A table of devices in place of the USB bus, counting what the port does with it.
class FakeUsbLibrary : public UsbLibrary {
public:
    std::vector<FakeUsbDevice> devices;
    bool initFails = false;
    bool listFails = false;

    // What happened (all counts since construction).
    int inits = 0;
    int exits = 0;
    int listsTaken = 0;
    int listsFreed = 0;
    int opens = 0;
    int closes = 0;
    int lastOpened = -1; // index of the device opened last
    int scans = 0;       // passes over the device list that started with its first device
    std::vector<std::vector<uint8_t>> commands; // data of every command transfer
    int polls = 0;                              // reply transfers
    std::vector<uint8_t> requestTypes;          // of every control transfer, in order
    std::vector<unsigned> transferTimeouts;     // of every control transfer, in order
    // Request, value and index of every control transfer, in order.
    std::vector<std::vector<unsigned>> setupFields;

    int openHandles() const { return opens - closes; }
    bool contextActive() const { return inits > exits; }

    int init() override;
    void exit() override;
    ssize_t getDeviceList(libusb_device*** list) override;
    void freeDeviceList(libusb_device** list) override;
    int getDeviceDescriptor(libusb_device* device, libusb_device_descriptor* descriptor) override;
    int open(libusb_device* device, libusb_device_handle** handle) override;
    void close(libusb_device_handle* handle) override;
    int getStringDescriptorAscii(libusb_device_handle* handle, uint8_t index, unsigned char* data,
                                 int length) override;
    int controlTransfer(libusb_device_handle* handle, uint8_t requestType, uint8_t request,
                        uint16_t value, uint16_t index, unsigned char* data, uint16_t length,
                        unsigned timeoutMs) override;

private:
    size_t indexOf(libusb_device* device) const;
};
