// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "PortControlBase.h"
#include "UsbLibrary.h"

// What a USB port takes from its surroundings: the USB library, the way it sleeps between polls
// and scans, and the directories it may keep its lock file in (tried in order). Tests replace
// the pieces.
struct UsbPortEnvironment {
    UsbLibrary* usb;
    std::function<void(unsigned milliseconds)> sleep;
    std::function<std::vector<std::string>()> lockDirectories;
};

// The real library, real sleeps and the standard lock directories.
UsbPortEnvironment systemUsbPortEnvironment();

// "/var/lock", $TMPDIR (when set), "/tmp", "/var/tmp".
std::vector<std::string> defaultLockDirectories();

// The lock file's name for a printer serial: "USB_" and the serial, with every character that
// could leave the directory or confuse a shell replaced by "_".
std::string lockFileName(const std::string& serial);

// The USB transport: finds the printer by its product and serial strings and exchanges query
// packets with it by vendor control transfers. Every opening first takes a per-printer lock
// file, so that the filter and the status monitors take turns with the printer.
class USBPortControl : public PortControlBase {
public:
    static constexpr uint8_t REQUEST_TYPE_OUT = 0x40; // vendor, host to device, device
    static constexpr uint8_t REQUEST_TYPE_IN = 0xC0;  // vendor, device to host, device

    // model: text the device's product string must occur in; serial: text the device's serial
    // string must occur in. Created closed.
    USBPortControl(const char* model, const char* serial, unsigned timeout, unsigned retries);
    USBPortControl(const char* model, const char* serial, unsigned timeout, unsigned retries,
                   UsbPortEnvironment environment);
    ~USBPortControl() override;

    bool SendRecvData(unsigned char* command, unsigned commandLength, unsigned char* reply,
                      unsigned* replyLength) override;
    bool OpenPort() override;
    void ClosePort() override;

    int sendData(unsigned char* data, unsigned length);
    int recvData(unsigned char* buffer, unsigned capacity);
    libusb_device* getUSBDevice(libusb_device** list);

    bool getLock();
    bool setTimer(unsigned seconds);
    void clearTimer();
    static void timeoutHandler(int, siginfo_t*, void*);

    const std::string& lockFilePath() const { return mLockPath; }
    bool holdsLock() const { return mLockHeld; }

private:
    bool deviceMatches(const std::string& product, const std::string& serial) const;
    // How taking the lock in one directory ended: held; held by another process (or the lock
    // file kept being replaced) until the time-out; no lock can be held there at all.
    enum class LockOutcome { Held, Busy, Unusable };
    LockOutcome lockFile(const std::string& path);
    void releaseLock();
    void releaseUsb();

    UsbPortEnvironment mEnvironment;
    libusb_device_handle* mHandle = nullptr;
    libusb_device** mDeviceList = nullptr;
    bool mContextStarted = false;
    std::string mModel;
    std::string mSerial;
    std::string mLockPath;
    int mLockFd = -1; // -1 when none: descriptor 0 is the filter's raster input
    bool mLockHeld = false;
    struct sigaction mPreviousAlarmAction {};
};
