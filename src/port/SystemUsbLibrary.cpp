// SPDX-License-Identifier: Apache-2.0
#include "UsbLibrary.h"

namespace {

// Each call goes straight to libusb's default context (nullptr), so everyone using this object
// shares that one context.
class SystemUsbLibrary : public UsbLibrary {
public:
    int init() override { return libusb_init(nullptr); }
    void exit() override { libusb_exit(nullptr); }

    ssize_t getDeviceList(libusb_device*** list) override {
        return libusb_get_device_list(nullptr, list);
    }
    // Passing 1 makes libusb drop its reference to each listed device. A device the caller still
    // needs after this must hold a reference of its own.
    void freeDeviceList(libusb_device** list) override { libusb_free_device_list(list, 1); }
    int getDeviceDescriptor(libusb_device* device, libusb_device_descriptor* descriptor) override {
        return libusb_get_device_descriptor(device, descriptor);
    }
    int open(libusb_device* device, libusb_device_handle** handle) override {
        return libusb_open(device, handle);
    }
    void close(libusb_device_handle* handle) override { libusb_close(handle); }
    // Returns the number of bytes written into data, or a negative libusb error code.
    int getStringDescriptorAscii(libusb_device_handle* handle, uint8_t index, unsigned char* data,
                                 int length) override {
        return libusb_get_string_descriptor_ascii(handle, index, data, length);
    }
    int controlTransfer(libusb_device_handle* handle, uint8_t requestType, uint8_t request,
                        uint16_t value, uint16_t index, unsigned char* data, uint16_t length,
                        unsigned timeoutMs) override {
        // Returns the number of bytes transferred, or a negative libusb error code. A timeoutMs of
        // 0 means no time limit.
        return libusb_control_transfer(handle, requestType, request, value, index, data, length,
                                       timeoutMs);
    }
};

} // namespace

// The function-local static is built on the first call, thread-safely since C++11, and every call
// returns that same object.
UsbLibrary& systemUsbLibrary() {
    static SystemUsbLibrary library;
    return library;
}
