/*
 * Guards a data folder with an flock on a file inside it, held through the open descriptor that
 * the returned object owns. The winner writes its process number into the file, and a loser reads
 * that number to build its message.
 */
#include "engine/prefs/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/prefs/prefs_file.h"

namespace ws {

namespace {
// Collects the leading digits only, so "4312" and a newline give "4312". An empty file or a failed
// read makes n 0 or -1 and the result empty.
std::string Holder(int fd) {
    char buf[32] = {};
    ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string pid;
    for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) pid += buf[i];
    return pid;
}
}  // namespace

std::unique_ptr<FolderLock> FolderLock::Take(const std::string& dataDir, std::string* error) {
    const std::string path = LockFilePath(dataDir);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because the read inside Holder may change errno.
        int why = errno;
        if (error) {
            if (why == EWOULDBLOCK) {
                std::string pid = Holder(fd);
                *error = "the data folder " + dataDir + " is in use by another copy of the game" +
                         (pid.empty() ? std::string() : " (process " + pid + ")") +
                         "; close it first, or give this one its own --data-dir";
            } else {
                *error = "cannot lock " + path + ": " + std::strerror(why);
            }
        }
        close(fd);
        return nullptr;
    }
    // The holder's process number, for the message of the next one to try.
    std::string pid = std::to_string(getpid()) + "\n";
    // Done only under the lock, so that a losing process does not wipe the holder's number.
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the number; only the message gets shorter.
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() { close(fd_); }

}  // namespace ws
