#include "service/folder_instance.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/private_files.h"

namespace pellor {

namespace {

constexpr mode_t kLockFileMode = 0600;

}  // namespace

TFolderInstance::TFolderInstance(const std::string& appFolder)
{
    CreateOwnFolder(appFolder);
    const std::string path = appFolder + (appFolder.empty() || appFolder.back() == '/' ? "" : "/") + kFolderLockFileName;
    // Non-blocking: a FIFO planted in the file's place must not hold the start.
    constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd;
    do
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, kLockFileMode);
    while (fd < 0 && errno == EINTR);
    // A folder that takes no writes (a read-only mount) still lets an existing file be locked.
    if (fd < 0 && (errno == EROFS || errno == EACCES))
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        FProblem = path + ": " + (errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno));
        return;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        FProblem = path + ": " + std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        FProblem = path + ": it is not a regular file";
    else if (st.st_uid != ::geteuid())
        // Whoever owns it could open it and hold the lock against us.
        FProblem = path + ": it belongs to user " + std::to_string(st.st_uid) + ", not to this monitor's user";
    else if ((st.st_mode & 07777) != kLockFileMode && ::fchmod(fd, kLockFileMode) != 0)
        FProblem = path + ": cannot make it private: " + std::strerror(errno);
    if (!FProblem.empty()) {
        ::close(fd);
        return;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            FHeldByAnother = true;
        else
            FProblem = path + ": cannot lock it: " + std::strerror(error);
        return;
    }
    FDescriptor = fd;
}

TFolderInstance::~TFolderInstance()
{
    // Closing releases the lock; the file stays for the next start.
    if (FDescriptor >= 0)
        ::close(FDescriptor);
}

}  // namespace pellor
