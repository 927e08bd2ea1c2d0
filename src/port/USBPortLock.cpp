// SPDX-License-Identifier: Apache-2.0
// The per-printer lock file of the USB port: an exclusive record lock on byte 0 of
// "USB_<serial>" in the first lock directory where it can be held, waited for under an interval
// timer.

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "StderrLine.h"

#include "USBPortControl.h"

namespace {

volatile sig_atomic_t sTimerExpired = 0;

// Lock files replaced under a waiter more often than this in one wait mean something else is
// at work in the directory; the port then goes on without the lock.
constexpr int MAX_LOCK_ATTEMPTS = 16;

bool isLockNameCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("._-=&", c) != nullptr);
}

bool canOpenDirectory(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// True when fd is still the file at path: the previous holder deletes the file when it lets
// go, so a waiter may have locked a file that no longer has a name.
bool isFileAtPath(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0) {
        return false;
    }
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Only a plain file of one name is the lock: anything else at the path (a hard link to some other
// file, a FIFO, a device) would take the holder's process id where it does not belong.
bool isLockableFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

// A lock that another process holds: waited for in vain, or not waited for at all.
bool lockIsBusy(int error) {
    return error == EINTR || error == EACCES || error == EAGAIN || error == EDEADLK;
}

void writeProcessId(int fd) {
    char text[32];
    int length = std::snprintf(text, sizeof text, "%ld", static_cast<long>(::getpid()));
    // The file is never truncated on opening (that would wipe the holder's number); the holder
    // cuts off what is left of a longer number from before.
    if (::pwrite(fd, text, static_cast<size_t>(length), 0) == length) {
        if (::ftruncate(fd, length) != 0) {
            // The number is written; a stale tail does not affect the lock.
        }
    }
}

} // namespace

std::vector<std::string> defaultLockDirectories() {
    std::vector<std::string> directories{"/var/lock"};
    if (const char* tmpdir = std::getenv("TMPDIR")) {
        directories.emplace_back(tmpdir);
    }
    directories.emplace_back("/tmp");
    directories.emplace_back("/var/tmp");
    return directories;
}

std::string lockFileName(const std::string& serial) {
    std::string name = "USB_" + serial;
    for (size_t i = 4; i < name.size(); ++i) {
        if (!isLockNameCharacter(static_cast<unsigned char>(name[i]))) {
            name[i] = '_';
        }
    }
    return name;
}

bool USBPortControl::getLock() {
    bool found = false;
    for (const std::string& candidate : mEnvironment.lockDirectories()) {
        if (!canOpenDirectory(candidate)) {
            stderrLine("DEBUG: Open lock dir failed for: %s", candidate.c_str());
            continue;
        }
        const std::string path = candidate + "/" + lockFileName(mSerial);
        if (!found) {
            found = true;
            mLockPath = path;
            // From here on the port opens, with the lock or without it.
            if (!setTimer(mTimeout)) {
                stderrLine("DEBUG: Open lock failed for: %s", mLockPath.c_str());
                return true;
            }
        }
        // A directory where no lock can be held (no lock file can be made there, or what is at
        // the path is no plain file) passes the lock on to the next; one where another process
        // holds it is where the lock is, held or not.
        if (lockFile(path) != LockOutcome::Unusable) {
            mLockPath = path;
            break;
        }
    }
    if (!found) {
        stderrText("DEBUG: Unable to find suitable lock directory.");
        return false;
    }
    clearTimer();
    return true;
}

USBPortControl::LockOutcome USBPortControl::lockFile(const std::string& path) {
    for (int attempt = 0; attempt < MAX_LOCK_ATTEMPTS; ++attempt) {
        // No symbolic links (the directory may be shared with other users), and a mode that
        // lets no one else write the file.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            return LockOutcome::Unusable;
        }
        if (!isLockableFile(fd)) {
            ::close(fd);
            return LockOutcome::Unusable;
        }
        struct flock region {};
        region.l_type = F_WRLCK;
        region.l_whence = SEEK_SET;
        region.l_start = 0;
        region.l_len = 1;
        // The timer's signal interrupts the wait; a zero time-out means not to wait at all.
        if (::fcntl(fd, mTimeout > 0 ? F_SETLKW : F_SETLK, &region) != 0) {
            const int error = errno;
            ::close(fd);
            return lockIsBusy(error) ? LockOutcome::Busy : LockOutcome::Unusable;
        }
        if (isFileAtPath(fd, path)) {
            writeProcessId(fd);
            mLockFd = fd;
            mLockHeld = true;
            return LockOutcome::Held;
        }
        ::close(fd);
        if (sTimerExpired) {
            return LockOutcome::Busy;
        }
    }
    return LockOutcome::Busy;
}

void USBPortControl::releaseLock() {
    if (mLockFd < 0) {
        return;
    }
    // Removed while still locked: a waiter that then gets the lock on the old file sees that it
    // has no name any more and starts over with a new one.
    if (mLockHeld) {
        ::unlink(mLockPath.c_str());
    }
    ::close(mLockFd);
    mLockFd = -1;
    mLockHeld = false;
}

bool USBPortControl::setTimer(unsigned seconds) {
    sTimerExpired = 0;
    struct sigaction action {};
    action.sa_sigaction = timeoutHandler;
    action.sa_flags = SA_SIGINFO; // no SA_RESTART: the signal must end the lock wait
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGALRM, &action, &mPreviousAlarmAction) != 0) {
        stderrText("DEBUG: Error setting signal handler");
        return false;
    }
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(seconds);
    timer.it_interval.tv_sec = static_cast<time_t>(seconds);
    if (::setitimer(ITIMER_REAL, &timer, nullptr) != 0) {
        ::sigaction(SIGALRM, &mPreviousAlarmAction, nullptr);
        stderrText("DEBUG: Error setting signal handler");
        return false;
    }
    return true;
}

void USBPortControl::clearTimer() {
    itimerval stopped{};
    ::setitimer(ITIMER_REAL, &stopped, nullptr);
    ::sigaction(SIGALRM, &mPreviousAlarmAction, nullptr);
}

void USBPortControl::timeoutHandler(int, siginfo_t*, void*) {
    // Only noted: the interrupted wait gives up by itself, and an expiry that comes between two
    // waits is caught by the next one through the timer's interval.
    sTimerExpired = 1;
}
