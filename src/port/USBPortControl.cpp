// SPDX-License-Identifier: Apache-2.0
#include "USBPortControl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "Exception.h"
#include "StderrLine.h"

namespace {

// SCAN_PAUSE_MS separates device scans in OpenPort. POLL_PAUSE_MS comes before each reply read.
// STRING_DESCRIPTOR_SIZE is the buffer size for the product and serial strings.
constexpr unsigned SCAN_PAUSE_MS = 1000;
constexpr unsigned POLL_PAUSE_MS = 100;
constexpr int STRING_DESCRIPTOR_SIZE = 256;

void sleepMilliseconds(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

UsbPortEnvironment systemUsbPortEnvironment() {
    return UsbPortEnvironment{&systemUsbLibrary(), sleepMilliseconds, defaultLockDirectories};
}

USBPortControl::USBPortControl(const char* model, const char* serial, unsigned timeout,
                               unsigned retries)
    : USBPortControl(model, serial, timeout, retries, systemUsbPortEnvironment()) {}

USBPortControl::USBPortControl(const char* model, const char* serial, unsigned timeout,
                               unsigned retries, UsbPortEnvironment environment)
    : mEnvironment(std::move(environment)), mModel(model ? model : ""),
      mSerial(serial ? serial : "") {
    mTimeout = timeout;
    mRetries = retries;
    mOpen = false;
}

USBPortControl::~USBPortControl() {
    ClosePort();
}

bool USBPortControl::OpenPort() {
    if (mOpen) {
        return true;
    }
    // The lock is taken before any USB work. Its failure is a std::runtime_error, not an
    // Exception.
    if (!getLock()) {
        throw std::runtime_error("Unable to obtain USB port lock.\n");
    }
    UsbLibrary& usb = *mEnvironment.usb;
    try {
        if (usb.init() < 0) {
            throw Exception(ERROR_USB_INITIALIZATION);
        }
        mContextStarted = true;
        if (usb.getDeviceList(&mDeviceList) < 0) {
            // The pointer is reset so that releaseUsb does not free a list it never received.
            mDeviceList = nullptr;
            throw Exception(ERROR_USB_NO_DEVICES);
        }
        libusb_device* device = nullptr;
        // The device list is fetched once and scanned up to mRetries times. With mRetries 3, there
        // are at most three scans and two 1000 ms pauses. With mRetries 0 there are no scans at
        // all, and the printer is reported not found.
        for (unsigned scan = 0; scan < mRetries && device == nullptr; ++scan) {
            if (scan > 0) {
                mEnvironment.sleep(SCAN_PAUSE_MS);
            }
            device = getUSBDevice(mDeviceList);
        }
        if (device == nullptr) {
            throw Exception(ERROR_USB_PRINTER_NOT_FOUND);
        }
        // The matched device is opened again and kept open, because getUSBDevice closed its
        // probing handle.
        if (usb.open(device, &mHandle) != 0) {
            mHandle = nullptr;
            throw Exception(ERROR_USB_OPEN_FAILED);
        }
    } catch (...) {
        // Whatever was set up so far is undone, USB first and then the lock, before the exception
        // goes on. mOpen stays false.
        releaseUsb();
        releaseLock();
        throw;
    }
    mOpen = true;
    stderrText("USBPortControl: OpenPort Exit.");
    return true;
}

void USBPortControl::ClosePort() {
    if (!mOpen) {
        return;
    }
    // The device is released before the lock, so the next process to take the lock finds the
    // printer free.
    releaseUsb();
    mOpen = false;
    releaseLock();
}

void USBPortControl::releaseUsb() {
    UsbLibrary& usb = *mEnvironment.usb;
    // Each resource is freed only if held and is then reset, so a repeated call does nothing.
    if (mHandle != nullptr) {
        usb.close(mHandle);
        mHandle = nullptr;
    }
    if (mDeviceList != nullptr) {
        usb.freeDeviceList(mDeviceList);
        mDeviceList = nullptr;
    }
    if (mContextStarted) {
        usb.exit();
        mContextStarted = false;
    }
}

bool USBPortControl::deviceMatches(const std::string& product, const std::string& serial) const {
    // An empty string is contained in every text, so a device that reports none would match
    // any printer.
    if (product.empty() || serial.empty()) {
        return false;
    }
    // The device's strings must occur in the configured text. For example, product "XY-100"
    // matches a model of "XY-100 series".
    return mModel.find(product) != std::string::npos && mSerial.find(serial) != std::string::npos;
}

libusb_device* USBPortControl::getUSBDevice(libusb_device** list) {
    UsbLibrary& usb = *mEnvironment.usb;
    // The scan stops at a null list or at the null entry that ends it. Devices that do not open
    // are passed over.
    for (libusb_device** entry = list; entry != nullptr && *entry != nullptr; ++entry) {
        libusb_device_handle* handle = nullptr;
        if (usb.open(*entry, &handle) != 0) {
            continue;
        }
        libusb_device_descriptor descriptor{};
        if (usb.getDeviceDescriptor(*entry, &descriptor) != 0) {
            usb.close(handle);
            // A descriptor failure ends the whole scan, and OpenPort's handler releases the rest.
            throw Exception(ERROR_USB_DEVICE_DESCRIPTOR);
        }
        unsigned char serial[STRING_DESCRIPTOR_SIZE];
        unsigned char product[STRING_DESCRIPTOR_SIZE];
        int serialLength = usb.getStringDescriptorAscii(handle, descriptor.iSerialNumber, serial,
                                                        STRING_DESCRIPTOR_SIZE);
        // The product string is read only when the serial string was read. Otherwise the serial's
        // negative result is carried over.
        int productLength = serialLength < 0
                                ? serialLength
                                : usb.getStringDescriptorAscii(handle, descriptor.iProduct, product,
                                                               STRING_DESCRIPTOR_SIZE);
        bool matched =
            serialLength >= 0 && productLength >= 0 &&
            deviceMatches(
                std::string(reinterpret_cast<char*>(product), static_cast<size_t>(productLength)),
                std::string(reinterpret_cast<char*>(serial), static_cast<size_t>(serialLength)));
        // The probing handle is closed whether or not the device matched.
        usb.close(handle);
        if (matched) {
            return *entry;
        }
    }
    return nullptr;
}

bool USBPortControl::SendRecvData(unsigned char* command, unsigned commandLength,
                                  unsigned char* reply, unsigned* replyLength) {
    // OpenPort throws rather than returning false, so past this line the port is open.
    OpenPort();
    // A control transfer carries at most 65535 bytes; a longer command would be cut short.
    if (commandLength == 0 || commandLength > 0xFFFF) {
        throw Exception(ERROR_USB_INVALID_CMD_LEN);
    }
    // With no replyLength the capacity is 0.
    unsigned capacity = replyLength ? *replyLength : 0;
    // With mRetries 2 there are up to 3 sends, each followed by up to 3 reads, each read after a
    // 100 ms pause. A send failure throws, and a zero-length reply counts as no reply yet.
    for (unsigned send = 0; send <= mRetries; ++send) {
        sendData(command, commandLength);
        for (unsigned poll = 0; poll <= mRetries; ++poll) {
            mEnvironment.sleep(POLL_PAUSE_MS);
            int received = recvData(reply, capacity);
            if (received > 0) {
                if (replyLength != nullptr) {
                    *replyLength = static_cast<unsigned>(received);
                }
                return true;
            }
        }
    }
    return false;
}

int USBPortControl::sendData(unsigned char* data, unsigned length) {
    int result = mEnvironment.usb->controlTransfer(mHandle, REQUEST_TYPE_OUT, 0, 0, 0, data,
                                                   static_cast<uint16_t>(length), mTimeout * 1000);
    if (result <= 0) {
        throw Exception(ERROR_USB_SEND_FAILED);
    }
    return result;
}

int USBPortControl::recvData(unsigned char* buffer, unsigned capacity) {
    if (buffer != nullptr && capacity > 0) {
        // The buffer is cleared so that bytes beyond a short reply read as zero.
        std::memset(buffer, 0, capacity);
    }
    stderrText("PortControl recv");
    // The length is capped to fit the transfer's 16-bit length. A capacity of 70000 asks for
    // 65535.
    uint16_t length = static_cast<uint16_t>(std::min(capacity, 0xFFFFu));
    int result = mEnvironment.usb->controlTransfer(mHandle, REQUEST_TYPE_IN, 0, 0, 0, buffer,
                                                   length, mTimeout * 1000);
    // Unlike sendData, 0 is returned as no data rather than thrown, so SendRecvData can poll
    // again.
    if (result < 0) {
        throw Exception(ERROR_USB_RECV_FAILED);
    }
    return result;
}
