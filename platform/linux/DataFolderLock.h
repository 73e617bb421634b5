// One game per data folder: two copies writing one store would overwrite each other's progress
// without a word. The lock is an exclusive advisory lock on the folder itself, so it needs no
// file of its own (a read-only folder can be locked too), and the kernel drops it when the
// process ends in any way, so a crash never leaves the folder locked.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class DataFolderLock {
  public:
    enum class Outcome {
        Held,         // this process holds the folder until the lock is destroyed
        HeldByOther,  // another process has the folder: the caller must not use it
        NotLockable,  // the folder cannot be opened (it does not exist): nothing to guard
    };

    // Tries to lock the folder without waiting; *lock receives it when the outcome is Held.
    // *why (may be null) says what went wrong otherwise.
    static Outcome Take(const std::filesystem::path& folder, std::unique_ptr<DataFolderLock>* lock,
                        std::string* why);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
