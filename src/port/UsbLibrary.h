// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <sys/types.h>

#include <cstdint>

#include <libusb.h>

// The few libusb calls the USB port makes, behind an interface so that tests can put a table of
// devices in place of the bus. Results follow libusb's conventions (negative = libusb error).
class UsbLibrary {
public:
    virtual ~UsbLibrary() = default;

    // Both act on libusb's default context.
    virtual int init() = 0;
    virtual void exit() = 0;

    virtual ssize_t getDeviceList(libusb_device*** list) = 0;
    virtual void freeDeviceList(libusb_device** list) = 0;
    virtual int getDeviceDescriptor(libusb_device* device,
                                    libusb_device_descriptor* descriptor) = 0;
    virtual int open(libusb_device* device, libusb_device_handle** handle) = 0;
    virtual void close(libusb_device_handle* handle) = 0;
    virtual int getStringDescriptorAscii(libusb_device_handle* handle, uint8_t index,
                                         unsigned char* data, int length) = 0;
    virtual int controlTransfer(libusb_device_handle* handle, uint8_t requestType, uint8_t request,
                                uint16_t value, uint16_t index, unsigned char* data,
                                uint16_t length, unsigned timeoutMs) = 0;
};

// The library itself.
UsbLibrary& systemUsbLibrary();
