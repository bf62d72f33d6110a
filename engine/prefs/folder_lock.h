// One game per data folder: a process that writes the preferences holds an exclusive lock
// on "<folder>/wingshot.lock" for as long as it runs, so that a second copy on the same
// folder is told the folder is in use instead of silently undoing the first one's progress
// when it saves its own older copy of the values. The operating system drops the lock when
// the process ends, however it ends; the file itself stays.
#pragma once

#include <memory>
#include <string>

namespace ws {

class FolderLock {
public:
    // Null, with `error` saying which folder is in use (and by which process, when the
    // holder wrote its number), when another process holds the lock or it cannot be taken.
    static std::unique_ptr<FolderLock> Take(const std::string& dataDir, std::string* error);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace ws
