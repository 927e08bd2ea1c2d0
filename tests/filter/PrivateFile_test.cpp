// SPDX-License-Identifier: Apache-2.0
// openPrivateFile, through which the ArgsFile, the job log and the PrintToFile and TeeToFile
// copies are opened: the filter's own regular files are emptied and made private, a file of
// another user is left alone, and a device is written as it is.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "FilterTestSupport.h"
#include "PrivateFile.h"

namespace {

struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

TEST(PrivateFile, AFileOfItsOwnIsEmptiedAndMadePrivate) {
    TemporaryDirectory folder;
    const std::string path = folder.file("debug.bin");
    writeFileText(path, "the previous job's stream, longer than what is written now\n");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    for (bool update : {false, true}) {
        StderrCapture quiet;
        FILE* file = openPrivateFile(path.c_str(), update);
        ASSERT_NE(file, nullptr) << update;
        EXPECT_EQ(statOf(path).st_size, 0) << update;
        EXPECT_EQ(statOf(path).st_mode & 07777, 0600u) << update;
        EXPECT_EQ(std::fputs("new", file), 1) << update;
        EXPECT_EQ(std::fclose(file), 0) << update;
        EXPECT_EQ(readFileText(path), "new") << update;
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(quiet.text(), "") << update;
    }
}

TEST(PrivateFile, ANewFileIsCreatedPrivate) {
    TemporaryDirectory folder;
    const std::string path = folder.file("new.bin");
    StderrCapture quiet;
    FILE* file = openPrivateFile(path.c_str(), false);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0600u);
    EXPECT_EQ(statOf(path).st_uid, ::geteuid());
    EXPECT_EQ(quiet.text(), "");
}

// A debug copy to /dev/null: the device is written and its mode (the whole machine's) is left
// as it was.
TEST(PrivateFile, ADeviceIsWrittenAsItIsWithItsModeLeftAlone) {
    const struct stat before = statOf("/dev/null");
    ASSERT_TRUE(S_ISCHR(before.st_mode));
    for (bool update : {false, true}) {
        StderrCapture quiet;
        FILE* file = openPrivateFile("/dev/null", update);
        EXPECT_NE(file, nullptr) << update << ": " << std::strerror(errno);
        if (file != nullptr) {
            EXPECT_EQ(std::fputs("card data", file), 1) << update;
            EXPECT_EQ(std::fflush(file), 0) << update;
            std::fclose(file);
        }
        const struct stat after = statOf("/dev/null");
        EXPECT_EQ(after.st_mode, before.st_mode) << update;
        EXPECT_EQ(after.st_uid, before.st_uid) << update;
        EXPECT_EQ(after.st_gid, before.st_gid) << update;
        EXPECT_EQ(after.st_rdev, before.st_rdev) << update;
        if (after.st_mode != before.st_mode) {
            // A regression must not leave the machine without a usable /dev/null.
            ::chmod("/dev/null", before.st_mode & 07777);
        }
        EXPECT_EQ(quiet.text(), "") << update;
    }
}

// Opens path as a debug file that must be refused: nothing opened, and one ERROR line naming
// the path. Gives errno as the opening left it.
int refusalOf(const std::string& path, bool update) {
    StderrCapture capture;
    capture.allowErrors();
    errno = 0;
    FILE* file = openPrivateFile(path.c_str(), update);
    const int error = errno;
    EXPECT_EQ(file, nullptr) << path << " " << update;
    if (file != nullptr) {
        std::fclose(file);
    }
    const std::string log = capture.text();
    EXPECT_EQ(log.rfind("ERROR: ", 0), 0u) << log;
    EXPECT_NE(log.find(path), std::string::npos) << log;
    return error;
}

// A file of another user at the path is refused before anything is done to it.
TEST(PrivateFile, AFileOfAnotherUserIsRefusedUntouched) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file to another user (uid 65534)";
    }
    TemporaryDirectory folder;
    const std::string path = folder.file("theirs.bin");
    const std::string content = "another user's file\n";
    writeFileText(path, content);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    for (bool update : {false, true}) {
        EXPECT_NE(refusalOf(path, update), 0) << update;
        EXPECT_EQ(readFileText(path), content) << update;
        const struct stat info = statOf(path);
        EXPECT_EQ(info.st_mode & 07777, 0644u) << update;
        EXPECT_EQ(info.st_uid, 65534u) << update;
    }
}

TEST(PrivateFile, ASymbolicLinkIsNeverFollowed) {
    TemporaryDirectory folder;
    const std::string target = folder.file("target");
    const std::string link = folder.file("link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    errno = 0;
    EXPECT_EQ(openPrivateFile(link.c_str(), false), nullptr);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_NE(::access(target.c_str(), F_OK), 0);

    // Nor one to a file that exists: it keeps its content and mode.
    writeFileText(target, "kept");
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    EXPECT_EQ(openPrivateFile(link.c_str(), true), nullptr);
    EXPECT_EQ(readFileText(target), "kept");
    EXPECT_EQ(statOf(target).st_mode & 07777, 0644u);
}

// A debug file named at a FIFO that no one reads: the filter must not wait in the opening for a
// reader that may never come (a cancel could not end that wait), so the FIFO cannot be opened.
TEST(PrivateFile, AFifoWithoutAReaderIsNotOpenedAndTheFilterDoesNotWait) {
    TemporaryDirectory folder;
    const std::string path = folder.file("fifo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            ::alarm(5); // still waiting then ends the test
            errno = 0;
            FILE* file = openPrivateFile(path.c_str(), false);
            std::exit(file == nullptr && errno == ENXIO ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The filter's own FIFO with a reader is written as before, and writes to it wait for the reader
// again (the opening alone does not wait).
TEST(PrivateFile, AFifoOfItsOwnWithAReaderIsWrittenWithWritesThatWait) {
    TemporaryDirectory folder;
    const std::string path = folder.file("fifo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    StderrCapture quiet;
    FILE* file = openPrivateFile(path.c_str(), false);
    ASSERT_NE(file, nullptr) << std::strerror(errno);
    EXPECT_EQ(::fcntl(::fileno(file), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(std::fputs("card", file), 1);
    EXPECT_EQ(std::fflush(file), 0);
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 4);
    EXPECT_STREQ(got, "card");
    std::fclose(file);
    ::close(reader);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0600u);
    EXPECT_EQ(quiet.text(), "");
}

// A FIFO of another user is refused as that user's regular file is: its reader would get the
// whole printer stream, card data included. A block device (a disk) is never written.
TEST(PrivateFile, AFifoOfAnotherUserAndABlockDeviceAreRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a FIFO to another user and to make a device node";
    }
    TemporaryDirectory folder;
    const std::string fifo = folder.file("their-fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(fifo.c_str(), 0666), 0);
    ASSERT_EQ(::chown(fifo.c_str(), 65534, 65534), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The first loop device, never written: nothing is attached to a node made here.
    const std::string device = folder.file("disk");
    ASSERT_EQ(::mknod(device.c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
    for (const std::string& path : {fifo, device}) {
        for (bool update : {false, true}) {
            EXPECT_EQ(refusalOf(path, update), EPERM) << path << " " << update;
        }
    }
    char got = 0;
    EXPECT_LE(::read(reader, &got, 1), 0);
    ::close(reader);
    EXPECT_EQ(statOf(fifo).st_mode & 07777, 0666u);
}

} // namespace
