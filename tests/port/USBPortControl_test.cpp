// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FakeUsbLibrary.h"
#include "FileText.h"
#include "PortTestSupport.h"
#include "ScopedEnvironment.h"
#include "StderrCapture.h"
#include "TemporaryDirectory.h"
#include "USBPortControl.h"

namespace {

constexpr unsigned TIMEOUT = 3;
constexpr unsigned RETRIES = 10;
const char* const MODEL = "Vorna Model X";
const char* const SERIAL = "A1&interface=0";

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

class UsbPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/usbport-test.XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        lockDirectory = pattern;
        lockDirectories = {lockDirectory};
    }
    void TearDown() override {
        ::unlink((lockDirectory + "/" + lockFileName(SERIAL)).c_str());
        ::rmdir(lockDirectory.c_str());
    }

    UsbPortEnvironment environment() {
        return UsbPortEnvironment{&usb, [this](unsigned ms) { sleeps.push_back(ms); },
                                  [this] { return lockDirectories; }};
    }
    std::string lockPath() const { return lockDirectory + "/" + lockFileName(SERIAL); }
    void addPrinter(const std::string& product = "Model X", const std::string& serial = "A1") {
        FakeUsbDevice device;
        device.product = product;
        device.serial = serial;
        usb.devices.push_back(device);
    }
    void expectNothingLeftBehind() {
        EXPECT_EQ(0, usb.openHandles());
        EXPECT_FALSE(usb.contextActive());
        EXPECT_EQ(usb.listsTaken, usb.listsFreed);
        EXPECT_FALSE(exists(lockPath()));
    }

    // A link (made by makeLink, ::symlink or ::link) in place of the lock file names a file the
    // printer's user may write: the port opens without the lock, and the target keeps its text.
    void expectLinkedLockFileLeftAlone(int (*makeLink)(const char*, const char*)) {
        addPrinter();
        const std::string target = lockDirectory + "/target";
        std::ofstream(target) << "precious";
        ASSERT_EQ(0, makeLink(target.c_str(), lockPath().c_str()));
        USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
        StderrCapture capture;
        ASSERT_TRUE(port.OpenPort());
        // A lock file that cannot be used is no error: the port opens without a word about it.
        EXPECT_EQ("USBPortControl: OpenPort Exit.\n", capture.text());
        EXPECT_FALSE(port.holdsLock());
        port.ClosePort();
        EXPECT_EQ("precious", readFileText(target));
        EXPECT_TRUE(exists(lockPath()));
        ::unlink(target.c_str());
    }

    FakeUsbLibrary usb;
    std::vector<unsigned> sleeps;
    std::string lockDirectory;
    std::vector<std::string> lockDirectories;
    std::vector<uint8_t> command = statusQuery();
    unsigned char reply[1024] = {};
    unsigned replyLength = sizeof reply;
};

} // namespace

TEST_F(UsbPortTest, SelectsTheFirstDeviceWhoseStringsOccurInTheModelAndSerial) {
    struct Case {
        std::string product;
        std::string serial;
        bool matches;
    };
    const Case cases[] = {
        {"Model X", "A1", true},
        {"Vorna Model X", "A1", true},
        {"Model", "A1&interface=0", true},
        {"Model Y", "A1", false},
        {"Model X", "A2", false},
        {"Model X", "", false}, // an empty string would otherwise match every printer
        {"", "A1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product + " / " + c.serial);
        usb = FakeUsbLibrary();
        addPrinter("Other", "A1");
        addPrinter(c.product, c.serial);
        addPrinter("Model X", "A1");
        USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
        ASSERT_TRUE(port.OpenPort());
        EXPECT_EQ(c.matches ? 1 : 2, usb.lastOpened);
        EXPECT_EQ(1, usb.scans);
        EXPECT_EQ(1, usb.openHandles());
    }
}

TEST_F(UsbPortTest, DevicesThatCannotBeOpenedOrReadAreSkipped) {
    addPrinter();
    usb.devices[0].openFails = true;
    addPrinter();
    usb.devices[1].stringsFail = true;
    addPrinter();
    USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    StderrCapture capture;
    ASSERT_TRUE(port.OpenPort());
    EXPECT_EQ("USBPortControl: OpenPort Exit.\n", capture.text());
    EXPECT_EQ(2, usb.lastOpened);
    EXPECT_TRUE(port.isPortOpen());
}

TEST_F(UsbPortTest, APrinterThatIsNotAttachedIsScannedForThenNothingIsLeftBehind) {
    addPrinter("Model Y", "Z9");
    int descriptors = openDescriptorCount();
    USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    EXPECT_EQ(codeOf(ERROR_USB_PRINTER_NOT_FOUND), portErrorOf([&] { port.OpenPort(); }));
    EXPECT_EQ(static_cast<int>(RETRIES), usb.scans);
    EXPECT_EQ(std::vector<unsigned>(RETRIES - 1, 1000), sleeps);
    EXPECT_EQ(1, usb.listsTaken);
    EXPECT_FALSE(port.isPortOpen());
    expectNothingLeftBehind();
    EXPECT_EQ(descriptors, openDescriptorCount());
}

TEST_F(UsbPortTest, FailuresWhileOpeningReleaseEverythingTaken) {
    struct Case {
        const char* name;
        void (*arrange)(FakeUsbLibrary&);
        const ErrorDefinition& error;
    };
    const Case cases[] = {
        {"init", [](FakeUsbLibrary& u) { u.initFails = true; }, ERROR_USB_INITIALIZATION},
        {"list", [](FakeUsbLibrary& u) { u.listFails = true; }, ERROR_USB_NO_DEVICES},
        {"descriptor", [](FakeUsbLibrary& u) { u.devices[0].descriptorFails = true; },
         ERROR_USB_DEVICE_DESCRIPTOR},
        {"open", [](FakeUsbLibrary& u) { u.devices[0].opensLeft = 1; }, ERROR_USB_OPEN_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usb = FakeUsbLibrary();
        addPrinter();
        c.arrange(usb);
        USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
        EXPECT_EQ(codeOf(c.error), portErrorOf([&] { port.OpenPort(); }));
        EXPECT_FALSE(port.isPortOpen());
        expectNothingLeftBehind();
    }
}

TEST_F(UsbPortTest, APrinterThatAnswersAtTheFifthPollGivesOneSendAndFivePolls) {
    addPrinter();
    for (int i = 0; i < 4; ++i) {
        usb.devices[0].replies.push_back({0, {}});
    }
    usb.devices[0].replies.push_back({0, bytesOf("CMD_SUCCESSFUL")});
    USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    StderrCapture capture;
    ASSERT_TRUE(port.SendRecvData(command.data(), 43, reply, &replyLength));
    std::string log = capture.text();
    EXPECT_EQ("CMD_SUCCESSFUL", std::string(reinterpret_cast<char*>(reply), replyLength));
    ASSERT_EQ(1u, usb.commands.size());
    EXPECT_EQ(command, usb.commands[0]);
    EXPECT_EQ(5, usb.polls);
    EXPECT_EQ(std::vector<uint8_t>({0x40, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0}), usb.requestTypes);
    EXPECT_EQ(std::vector<unsigned>(6, 3000), usb.transferTimeouts);
    EXPECT_EQ(std::vector<std::vector<unsigned>>(6, {0, 0, 0}), usb.setupFields);
    EXPECT_EQ(std::vector<unsigned>(5, 100), sleeps);
    std::string expectedLog = "USBPortControl: OpenPort Exit.\n";
    for (int poll = 0; poll < 5; ++poll) {
        expectedLog += "PortControl recv\n";
    }
    EXPECT_EQ(expectedLog, log);
    EXPECT_TRUE(port.isPortOpen());
}

TEST_F(UsbPortTest, ASilentPrinterIsPolledRetriesPlusOneTimesPerSend) {
    addPrinter();
    USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    replyLength = 77;
    EXPECT_FALSE(port.SendRecvData(command.data(), 43, reply, &replyLength));
    EXPECT_EQ(11u, usb.commands.size());
    EXPECT_EQ(121, usb.polls);
    EXPECT_EQ(77u, replyLength);
}

TEST_F(UsbPortTest, TheReplyIsLimitedToTheCapacityAndTheBufferIsClearedFirst) {
    addPrinter();
    usb.devices[0].replies.push_back({0, bytesOf("ABCDEFG")});
    USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    std::fill(std::begin(reply), std::end(reply), 'x');
    replyLength = 4;
    ASSERT_TRUE(port.SendRecvData(command.data(), 43, reply, &replyLength));
    EXPECT_EQ(4u, replyLength);
    EXPECT_EQ("ABCD", std::string(reinterpret_cast<char*>(reply), 4));
    EXPECT_EQ('x', reply[4]);
}

TEST_F(UsbPortTest, TransferErrorsAreNotRetried) {
    addPrinter();
    usb.devices[0].sendStatus = LIBUSB_ERROR_PIPE;
    USBPortControl sending(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    EXPECT_EQ(codeOf(ERROR_USB_SEND_FAILED),
              portErrorOf([&] { sending.SendRecvData(command.data(), 43, reply, &replyLength); }));
    EXPECT_EQ(1u, usb.commands.size());
    sending.ClosePort();

    usb.devices[0].sendStatus = 0;
    usb.devices[0].replies.push_back({LIBUSB_ERROR_IO, {}});
    USBPortControl receiving(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    EXPECT_EQ(codeOf(ERROR_USB_RECV_FAILED), portErrorOf([&] {
                  receiving.SendRecvData(command.data(), 43, reply, &replyLength);
              }));
    EXPECT_EQ(1, usb.polls);
}

TEST_F(UsbPortTest, AnEmptyCommandIsRefused) {
    addPrinter();
    USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    EXPECT_EQ(codeOf(ERROR_USB_INVALID_CMD_LEN),
              portErrorOf([&] { port.SendRecvData(command.data(), 0, reply, &replyLength); }));
    EXPECT_TRUE(usb.commands.empty());
}

TEST_F(UsbPortTest, TheLockFileHoldsTheProcessIdWhileOpenAndGoesWithTheClose) {
    addPrinter();
    USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    ASSERT_TRUE(port.OpenPort());
    EXPECT_EQ(lockPath(), port.lockFilePath());
    EXPECT_TRUE(port.holdsLock());
    EXPECT_EQ(std::to_string(::getpid()), readFileText(lockPath()));
    struct stat info {};
    ASSERT_EQ(0, ::stat(lockPath().c_str(), &info));
    EXPECT_EQ(0, info.st_mode & 0022) << "others must not be able to write the lock file";
    port.ClosePort();
    expectNothingLeftBehind();
}

TEST_F(UsbPortTest, AStaleLockFileIsTakenOverAndRewritten) {
    addPrinter();
    std::ofstream(lockPath()) << "99999999999";
    USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    ASSERT_TRUE(port.OpenPort());
    EXPECT_TRUE(port.holdsLock());
    EXPECT_EQ(std::to_string(::getpid()), readFileText(lockPath()));
}

TEST_F(UsbPortTest, ASymbolicLinkInPlaceOfTheLockFileIsNotFollowed) {
    expectLinkedLockFileLeftAlone(::symlink);
}

TEST_F(UsbPortTest, TheFirstLockDirectoryThatOpensIsUsed) {
    addPrinter();
    lockDirectories = {"/nonexistent-lock-dir", lockDirectory + "/"};
    USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    StderrCapture capture;
    ASSERT_TRUE(port.OpenPort());
    std::string log = capture.text();
    EXPECT_EQ(0u, log.find("DEBUG: Open lock dir failed for: /nonexistent-lock-dir\n")) << log;
    EXPECT_EQ(lockDirectory + "//" + lockFileName(SERIAL), port.lockFilePath());
    EXPECT_TRUE(exists(lockPath()));
}

TEST_F(UsbPortTest, WithoutALockDirectoryThePortDoesNotOpen) {
    addPrinter();
    lockDirectories = {"/nonexistent-a", "/nonexistent-b"};
    USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
    StderrCapture capture;
    try {
        port.OpenPort();
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("Unable to obtain USB port lock.\n", e.what());
    }
    EXPECT_EQ("DEBUG: Open lock dir failed for: /nonexistent-a\n"
              "DEBUG: Open lock dir failed for: /nonexistent-b\n"
              "DEBUG: Unable to find suitable lock directory.\n",
              capture.text());
    EXPECT_EQ(0, usb.inits);
}

TEST(UsbLockNames, TheSerialIsMappedToASafeFileName) {
    EXPECT_EQ("USB_A1&interface=0", lockFileName("A1&interface=0"));
    EXPECT_EQ("USB_.._.._etc_passwd", lockFileName("../../etc/passwd"));
    EXPECT_EQ("USB_a_b_c__-.=", lockFileName("a b;c$\n-.="));
    EXPECT_EQ("USB_", lockFileName(""));
    // A zero byte would cut the path short where it stands.
    EXPECT_EQ("USB_A_B", lockFileName(std::string("A\0B", 3)));
}

TEST(UsbLockNames, TheStandardLockDirectoriesIncludeTmpdirOnlyWhenSet) {
    {
        ScopedEnvironment tmpdir("TMPDIR", "/srv/spool/");
        EXPECT_EQ(std::vector<std::string>({"/var/lock", "/srv/spool/", "/tmp", "/var/tmp"}),
                  defaultLockDirectories());
    }
    ScopedEnvironment tmpdir("TMPDIR", nullptr);
    EXPECT_EQ(std::vector<std::string>({"/var/lock", "/tmp", "/var/tmp"}),
              defaultLockDirectories());
}

namespace {

// A second process holding the port, and so the lock, until told to let go.
class LockHolder {
public:
    LockHolder(UsbPortEnvironment environment, unsigned releaseAfterMs) {
        if (::pipe(mToParent) != 0 || ::pipe(mToChild) != 0) {
            return;
        }
        mChild = ::fork();
        if (mChild == 0) {
            USBPortControl port(MODEL, SERIAL, 1, 1, environment);
            port.OpenPort();
            char signal = port.holdsLock() ? 'L' : 'N';
            ssize_t ignored = ::write(mToParent[1], &signal, 1);
            ignored = ::read(mToChild[0], &signal, 1);
            (void)ignored;
            ::usleep(releaseAfterMs * 1000);
            port.ClosePort();
            ::_exit(0);
        }
    }
    // True when the holder has the lock.
    bool waitUntilLocked() {
        char signal = 0;
        return mChild > 0 && ::read(mToParent[0], &signal, 1) == 1 && signal == 'L';
    }
    void release() {
        char go = 'g';
        ssize_t ignored = ::write(mToChild[1], &go, 1);
        (void)ignored;
    }
    bool finish() {
        int status = -1;
        return mChild > 0 && ::waitpid(mChild, &status, 0) == mChild && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }
    pid_t pid() const { return mChild; }
    ~LockHolder() {
        for (int fd : {mToParent[0], mToParent[1], mToChild[0], mToChild[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

private:
    int mToParent[2] = {-1, -1};
    int mToChild[2] = {-1, -1};
    pid_t mChild = -1;
};

} // namespace

TEST_F(UsbPortTest, ASecondProcessWaitsForTheLockThenGoesOnWithoutIt) {
    addPrinter();
    LockHolder holder(environment(), 0);
    ASSERT_TRUE(holder.waitUntilLocked());
    int stdinFlags = ::fcntl(0, F_GETFD);

    USBPortControl port(MODEL, SERIAL, 1, 1, environment());
    ASSERT_TRUE(port.OpenPort());
    EXPECT_FALSE(port.holdsLock());
    EXPECT_EQ(std::to_string(holder.pid()), readFileText(lockPath()));
    port.ClosePort();
    // Only the holder deletes the lock file; descriptor 0 is none of the port's business.
    EXPECT_TRUE(exists(lockPath()));
    EXPECT_EQ(stdinFlags, ::fcntl(0, F_GETFD));
    struct sigaction alarm {};
    ::sigaction(SIGALRM, nullptr, &alarm);
    EXPECT_EQ(SIG_DFL, alarm.sa_handler);

    holder.release();
    ASSERT_TRUE(holder.finish());
    EXPECT_FALSE(exists(lockPath()));
}

TEST_F(UsbPortTest, ASecondProcessGetsTheLockWhenTheHolderLetsGoInTime) {
    addPrinter();
    LockHolder holder(environment(), 200);
    ASSERT_TRUE(holder.waitUntilLocked());
    holder.release();

    USBPortControl port(MODEL, SERIAL, 5, 1, environment());
    ASSERT_TRUE(port.OpenPort());
    // The holder deleted the file it had locked; the lock taken is on the file now at the path.
    EXPECT_TRUE(port.holdsLock());
    EXPECT_EQ(std::to_string(::getpid()), readFileText(lockPath()));
    ASSERT_TRUE(holder.finish());
    port.ClosePort();
    EXPECT_FALSE(exists(lockPath()));
}

// A hard link in place of the lock file names another file (one the printer's user may write):
// the lock is taken only on a regular file with no other name, so the target keeps its content.
TEST_F(UsbPortTest, AHardLinkInPlaceOfTheLockFileIsNotWritten) {
    expectLinkedLockFileLeftAlone(::link);
}

// The lock folder is the first where the lock can be held, not the first that opens: a folder
// where no lock file can be made, or whose lock file is no plain file, passes the lock on to the
// next, and what is in it stays as it was.
TEST_F(UsbPortTest, TheLockIsTakenInTheFirstFolderWhereItCanBeHeld) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& folder)> prepare; // gives the first folder
    };
    const Case cases[] = {
        {"/proc", [](const std::string&) { return std::string("/proc"); }},
        {"a hard link",
         [](const std::string& folder) {
             std::ofstream(folder + "/target") << "precious";
             EXPECT_EQ(0, ::link((folder + "/target").c_str(),
                                 (folder + "/" + lockFileName(SERIAL)).c_str()));
             return folder;
         }},
        {"a symbolic link",
         [](const std::string& folder) {
             std::ofstream(folder + "/target") << "precious";
             EXPECT_EQ(0, ::symlink((folder + "/target").c_str(),
                                    (folder + "/" + lockFileName(SERIAL)).c_str()));
             return folder;
         }},
        {"a FIFO",
         [](const std::string& folder) {
             EXPECT_EQ(0, ::mkfifo((folder + "/" + lockFileName(SERIAL)).c_str(), 0600));
             return folder;
         }},
    };
    addPrinter();
    for (const Case& test : cases) {
        TemporaryDirectory first;
        lockDirectories = {test.prepare(first.path()), lockDirectory};
        USBPortControl port(MODEL, SERIAL, TIMEOUT, RETRIES, environment());
        StderrCapture capture;
        ASSERT_TRUE(port.OpenPort()) << test.what;
        EXPECT_EQ("USBPortControl: OpenPort Exit.\n", capture.text()) << test.what;
        EXPECT_TRUE(port.holdsLock()) << test.what;
        EXPECT_EQ(lockPath(), port.lockFilePath()) << test.what;
        EXPECT_EQ(std::to_string(::getpid()), readFileText(lockPath())) << test.what;
        port.ClosePort();
        EXPECT_FALSE(exists(lockPath())) << test.what;
        if (exists(first.file("target"))) {
            EXPECT_EQ("precious", readFileText(first.file("target"))) << test.what;
            EXPECT_TRUE(exists(first.file(lockFileName(SERIAL)))) << test.what;
        }
    }
}

// A lock that another process holds is the lock: the port goes on without it rather than take
// one in the next folder, which the holder does not look at.
TEST_F(UsbPortTest, ALockHeldByAnotherProcessIsNotTakenInTheNextFolder) {
    addPrinter();
    TemporaryDirectory second;
    lockDirectories = {lockDirectory, second.path()};
    LockHolder holder(environment(), 0);
    ASSERT_TRUE(holder.waitUntilLocked());
    USBPortControl port(MODEL, SERIAL, 0, 1, environment()); // no wait for the lock
    ASSERT_TRUE(port.OpenPort());
    EXPECT_FALSE(port.holdsLock());
    EXPECT_EQ(lockPath(), port.lockFilePath());
    EXPECT_FALSE(exists(second.file(lockFileName(SERIAL))));
    port.ClosePort();
    holder.release();
    ASSERT_TRUE(holder.finish());
}
