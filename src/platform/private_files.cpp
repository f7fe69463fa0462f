/*
 * Creates the program's files and folders, then sets their modes with fchmod or chmod, because
 * open and mkdir apply the umask to the mode they are given.
 */
#include "platform/private_files.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace pellor {

namespace {

int OpenRetrying(const std::string& path, int flags)
{
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

int OpenOwnFile(const std::string& path, int flags)
{
    // Without O_CREAT nothing is created, and with O_EXCL any descriptor returned belongs to a new
    // file, which therefore gets kFileMode.
    if ((flags & O_CREAT) == 0 || (flags & O_EXCL) != 0) {
        const int fd = OpenRetrying(path, flags);
        if (fd >= 0 && (flags & O_EXCL) != 0)
            (void)::fchmod(fd, kFileMode);
        return fd;
    }
    // Only a file we create gets our mode; an existing one keeps what its owner gave it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Exclusive creation shows whether this call made the file. After EEXIST the existing file
        // is opened without O_CREAT; ENOENT there means it was removed in between. After four
        // attempts the result is -1.
        const int created = OpenRetrying(path, flags | O_EXCL);
        if (created >= 0) {
            (void)::fchmod(created, kFileMode);
            return created;
        }
        if (errno != EEXIST)
            return -1;
        const int existing = OpenRetrying(path, flags & ~O_CREAT);
        if (existing >= 0 || errno != ENOENT)
            return existing;
        // Removed between the two calls: try again.
    }
    return -1;
}

bool CreateOwnFolder(const std::string& path)
{
    if (path.empty())
        return false;
    namespace fs = std::filesystem;
    fs::path built;
    // "/a/b" yields "/", "a" and "b"; mkdir on an existing part fails with EEXIST and the loop
    // goes on, while an empty part from a trailing slash is skipped.
    for (const fs::path& part : fs::path(path).lexically_normal()) {
        if (part.empty())
            continue;
        built /= part;
        if (::mkdir(built.c_str(), kFolderMode) == 0)
            (void)::chmod(built.c_str(), kFolderMode);
        else if (errno != EEXIST)
            return false;
    }
    struct stat st
    {
    };
    // stat follows links, so an existing link to a folder also counts as success.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace pellor
