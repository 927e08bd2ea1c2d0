// SPDX-License-Identifier: Apache-2.0
#include "FakeUsbLibrary.h"

#include <algorithm>
#include <cstring>

// Devices and handles are the 1-based device index in pointer form: opaque to the port, as
// libusb's own are, and never dereferenced.
namespace {

constexpr uint8_t PRODUCT_STRING = 2;
constexpr uint8_t SERIAL_STRING = 3;

// Adds one so that device 0 becomes pointer 1 rather than a null pointer; indexOfToken takes the
// one away again, so device 2 travels as pointer 3 and comes back as 2.
template <typename T> T* token(size_t index) {
    return reinterpret_cast<T*>(index + 1);
}

template <typename T> size_t indexOfToken(T* pointer) {
    return reinterpret_cast<size_t>(pointer) - 1;
}

} // namespace

int FakeUsbLibrary::init() {
    if (initFails) {
        return LIBUSB_ERROR_OTHER;
    }
    ++inits;
    return 0;
}

void FakeUsbLibrary::exit() {
    ++exits;
}

ssize_t FakeUsbLibrary::getDeviceList(libusb_device*** list) {
    if (listFails) {
        return LIBUSB_ERROR_NO_MEM;
    }
    ++listsTaken;
    // One entry per device plus a null terminator, as libusb's own list has; the returned count
    // leaves the terminator out, and freeDeviceList deletes the array.
    auto** entries = new libusb_device*[devices.size() + 1];
    for (size_t i = 0; i < devices.size(); ++i) {
        entries[i] = token<libusb_device>(i);
    }
    entries[devices.size()] = nullptr;
    *list = entries;
    return static_cast<ssize_t>(devices.size());
}

void FakeUsbLibrary::freeDeviceList(libusb_device** list) {
    ++listsFreed;
    delete[] list;
}

size_t FakeUsbLibrary::indexOf(libusb_device* device) const {
    return indexOfToken(device);
}

int FakeUsbLibrary::getDeviceDescriptor(libusb_device* device,
                                        libusb_device_descriptor* descriptor) {
    // at() throws std::out_of_range for a token past the end of the table instead of reading
    // beyond it.
    const FakeUsbDevice& fake = devices.at(indexOf(device));
    if (fake.descriptorFails) {
        return LIBUSB_ERROR_IO;
    }
    // Everything is zero except the two string indexes, which are the only ones
    // getStringDescriptorAscii answers.
    std::memset(descriptor, 0, sizeof *descriptor);
    descriptor->iProduct = PRODUCT_STRING;
    descriptor->iSerialNumber = SERIAL_STRING;
    return 0;
}

int FakeUsbLibrary::open(libusb_device* device, libusb_device_handle** handle) {
    size_t index = indexOf(device);
    // A pass over the list is counted when device 0 is opened, before the failure checks, so a
    // failed open of device 0 still counts as a scan.
    if (index == 0) {
        ++scans;
    }
    FakeUsbDevice& fake = devices.at(index);
    // opensLeft -1 never reaches 0 and is never decremented; a positive count loses one per
    // success, so 2 lets two opens through and fails the third.
    if (fake.openFails || fake.opensLeft == 0) {
        return LIBUSB_ERROR_ACCESS;
    }
    if (fake.opensLeft > 0) {
        --fake.opensLeft;
    }
    ++opens;
    lastOpened = static_cast<int>(index);
    *handle = token<libusb_device_handle>(index);
    return 0;
}

void FakeUsbLibrary::close(libusb_device_handle*) {
    ++closes;
}

int FakeUsbLibrary::getStringDescriptorAscii(libusb_device_handle* handle, uint8_t index,
                                             unsigned char* data, int length) {
    const FakeUsbDevice& fake = devices.at(indexOfToken(handle));
    if (fake.stringsFail || length <= 0) {
        return LIBUSB_ERROR_PIPE;
    }
    const std::string* text = index == PRODUCT_STRING  ? &fake.product
                              : index == SERIAL_STRING ? &fake.serial
                                                       : nullptr;
    if (text == nullptr) {
        return LIBUSB_ERROR_INVALID_PARAM;
    }
    // One byte is kept for the terminating zero: with length 8 and a 12-character product, 7 bytes
    // are copied, data[7] is set to 0 and 7 is returned.
    size_t count = std::min(text->size(), static_cast<size_t>(length - 1));
    std::memcpy(data, text->data(), count);
    data[count] = '\0';
    return static_cast<int>(count);
}

int FakeUsbLibrary::controlTransfer(libusb_device_handle* handle, uint8_t requestType,
                                    uint8_t request, uint16_t value, uint16_t index,
                                    unsigned char* data, uint16_t length, unsigned timeoutMs) {
    FakeUsbDevice& fake = devices.at(indexOfToken(handle));
    requestTypes.push_back(requestType);
    setupFields.push_back({request, value, index});
    transferTimeouts.push_back(timeoutMs);
    // The direction bit of the request type decides: clear is host-to-device and recorded as a
    // command, set is a reply read that counts as a poll.
    if ((requestType & LIBUSB_ENDPOINT_IN) == 0) {
        commands.emplace_back(data, data + length);
        // sendStatus 0 reports the whole length as taken; any other value, such as a negative
        // libusb error, is returned as it is.
        return fake.sendStatus != 0 ? fake.sendStatus : length;
    }
    ++polls;
    if (fake.replies.empty()) {
        // An empty queue gives a successful transfer of zero bytes.
        return 0;
    }
    FakeUsbReply reply = fake.replies.front();
    fake.replies.pop_front();
    if (reply.status < 0) {
        return reply.status;
    }
    // A reply longer than the buffer is cut to length; the rest is lost with the popped entry.
    size_t count = std::min(reply.data.size(), static_cast<size_t>(length));
    std::copy(reply.data.begin(), reply.data.begin() + static_cast<long>(count), data);
    return static_cast<int>(count);
}
