// The data folder's lock on flock(2), held through an open descriptor of the folder.
#include "platform/linux/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataFolderLock::Outcome DataFolderLock::Take(const std::filesystem::path& folder,
                                             std::unique_ptr<DataFolderLock>* lock, std::string* why) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = "cannot open the folder " + folder.string() + ": " + std::strerror(errno);
        return Outcome::NotLockable;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            if (why) *why = "another copy of the game is using the data folder " + folder.string();
            return Outcome::HeldByOther;
        }
        // A file system without locks guards nothing, but must not keep the player out.
        if (why) *why = "cannot lock the folder " + folder.string() + ": " + std::strerror(error);
        return Outcome::NotLockable;
    }
    lock->reset(new DataFolderLock(fd));
    return Outcome::Held;
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}

}  // namespace platform
