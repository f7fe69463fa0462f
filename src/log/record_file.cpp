/*
 * Low-level operations on files of fixed-size records, built on POSIX descriptors. Files are
 * opened through OpenOwnFile and held by Fd, which closes them on every exit path. Writes go
 * through pwrite loops and end with fsync or fdatasync, and creating, copying or renaming a file
 * also syncs its folder. Appends start at a whole-record boundary and undo a failed write, and
 * readers return whole records only. Creating, emptying and reading throw filesystem_error, while
 * appending and copying return false with errno set.
 */
#include "log/record_file.h"

#include "platform/private_files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace pellor {

namespace fs = std::filesystem;

namespace {

// Closes on scope exit; Close() reports whether the close itself succeeded.
class Fd
{
public:
    explicit Fd(int fd) : FDescriptor(fd) {}
    ~Fd()
    {
        if (FDescriptor >= 0)
            ::close(FDescriptor);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return FDescriptor; }
    bool ok() const { return FDescriptor >= 0; }
    // The descriptor is marked closed before close is called, so the destructor does not close it
    // a second time, even when close fails.
    bool Close()
    {
        const int fd = FDescriptor;
        FDescriptor = -1;
        return ::close(fd) == 0;
    }

private:
    int FDescriptor;
};

// Log files are never opened through a symbolic link, and are created 0644.
int OpenRetry(const fs::path& path, int flags)
{
    return OpenOwnFile(path.string(), flags);
}

int OpenFolder(const fs::path& folder)
{
    int fd;
    do
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes at an explicit offset and continues after partial writes; a zero-byte write counts as a
// failure, so the loop cannot spin.
bool WriteAll(int fd, const uint8_t* data, size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

// Makes a created or renamed entry survive a power cut, not only the file's bytes.
void SyncFolder(const fs::path& folder)
{
    Fd dir(OpenFolder(folder.empty() ? fs::path(".") : folder));
    if (dir.ok())
        ::fsync(dir.get());
}

// Callers must call this right after the failing call, because errno is read here.
[[noreturn]] void ThrowErrno(const char* what, const fs::path& path)
{
    if (errno == ELOOP)
        what = "refusing a symbolic link in place of a log file";
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

bool CopyInto(int from, int to)
{
    // Uses a 64 KiB buffer. The destination offset is tracked here because pwrite does not move
    // the file position.
    std::vector<uint8_t> buffer(1 << 16);
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return ::fsync(to) == 0;
        if (!WriteAll(to, buffer.data(), static_cast<size_t>(n), at))
            return false;
        at += n;
    }
}

}  // namespace

void EnsureRecordFolder(const fs::path& folder)
{
    // An empty folder stands for the current one and needs nothing created.
    if (!folder.empty() && !fs::exists(folder) && !CreateOwnFolder(folder.string()))
        ThrowErrno("cannot create folder", folder);
}

void EnsureRecordFile(const fs::path& file)
{
    const fs::path folder = file.parent_path();
    EnsureRecordFolder(folder);
    // Opening (not a mere existence test) is what refuses a link planted in the file's place.
    const bool existed = fs::exists(fs::symlink_status(file));
    Fd fd(OpenRetry(file, O_RDONLY | O_CREAT));
    if (!fd.ok())
        ThrowErrno("cannot create file", file);
    if (!fd.Close())
        ThrowErrno("cannot create file", file);
    // The folder is synced only when the entry is new, since only then did its listing change.
    if (!existed)
        SyncFolder(folder);
}

int64_t CountRecords(const fs::path& file, size_t recordSize)
{
    EnsureRecordFile(file);
    struct stat st
    {
    };
    // Integer division drops a partial trailing record: a 250-byte file of 96-byte records counts
    // 2.
    if (::lstat(file.c_str(), &st) != 0)
        ThrowErrno("cannot read file size", file);
    return static_cast<int64_t>(st.st_size) / static_cast<int64_t>(recordSize);
}

bool AppendRecord(const fs::path& file, std::span<const uint8_t> record)
{
    return AppendRecords(file, record.size(), record);
}

bool AppendRecords(const fs::path& file, size_t recordSize, std::span<const uint8_t> records,
                   const TBeforeAppend& beforeWrite)
{
    // errno is cleared so that a write which fails without setting it can be reported as EIO
    // below.
    errno = 0;
    Fd fd(OpenRetry(file, O_RDWR));
    if (!fd.ok())
        return false;
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0)
        return false;
    const off_t size = static_cast<off_t>(recordSize);
    // Rounds down to a whole record, so a half record left by a crash is overwritten: a 200-byte
    // file of 96-byte records is written at 192.
    const off_t at = st.st_size / size * size;
    if (beforeWrite)
        beforeWrite(st, at);
    if (!WriteAll(fd.get(), records.data(), records.size(), at) || ::fdatasync(fd.get()) != 0) {
        const int error = errno == 0 ? EIO : errno;
        // Leave no half record behind for readers; the next append would overwrite it anyway.
        if (::ftruncate(fd.get(), at) == 0)
            ::fdatasync(fd.get());
        errno = error; // the caller reports why the append failed, not why the cleanup did
        return false;
    }
    // The append counts as done only if close succeeds too.
    return fd.Close();
}

void TruncateFile(const fs::path& file)
{
    // O_CREAT lets emptying also create a missing file, and the fsync below makes the empty state
    // durable before returning.
    Fd fd(OpenRetry(file, O_WRONLY | O_CREAT | O_TRUNC));
    if (!fd.ok())
        ThrowErrno("cannot empty file", file);
    if (::fsync(fd.get()) != 0 || !fd.Close())
        ThrowErrno("cannot empty file", file);
}

bool CopyFileDurably(const fs::path& from, const fs::path& to, bool overwrite)
{
    Fd src(OpenRetry(from, O_RDONLY));
    if (!src.ok())
        return false;
    // Without overwrite, O_EXCL makes the open fail when the target exists, so an existing file is
    // not replaced.
    const int flags = O_WRONLY | O_CREAT | (overwrite ? O_TRUNC : O_EXCL);
    Fd dst(OpenRetry(to, flags));
    if (!dst.ok())
        return false;
    // A failed copy removes the partial target and keeps the copy's errno, not the remove's.
    if (!CopyInto(src.get(), dst.get()) || !dst.Close()) {
        const int error = errno;
        std::error_code ignored;
        fs::remove(to, ignored);
        errno = error;
        return false;
    }
    SyncFolder(to.parent_path());
    return true;
}

bool ReplaceFileDurably(const fs::path& from, const fs::path& to)
{
    // Copies to a sibling .tmp file and renames it over the target, so the target is either the
    // old file or the complete new copy, never a partial one.
    fs::path temp = to;
    temp += ".tmp";
    if (!CopyFileDurably(from, temp, true))
        return false;
    std::error_code ec;
    fs::rename(temp, to, ec);
    if (ec) {
        // The rename's error is saved before ec is reused by the remove.
        const int error = ec.value();
        fs::remove(temp, ec);
        errno = error;
        return false;
    }
    SyncFolder(to.parent_path());
    return true;
}

}  // namespace pellor

namespace pellor {

std::vector<uint8_t> ReadRecordBytes(const fs::path& file, size_t recordSize, int64_t first, int64_t count,
                                     TReadableBytes readable)
{
    std::vector<uint8_t> out;
    Fd fd(OpenRetry(file, O_RDONLY));
    if (!fd.ok()) {
        if (errno == ENOENT)
            return out;
        ThrowErrno("cannot open file", file);
    }
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0)
        ThrowErrno("cannot read file size", file);
    // When readable is given, its byte count is used instead of st_size.
    const int64_t bytes = readable != nullptr ? readable(file, fd.get()) : static_cast<int64_t>(st.st_size);
    const int64_t total = bytes / static_cast<int64_t>(recordSize);
    // A negative first reads from the start; a first at or past the last whole record gives
    // nothing.
    if (first < 0)
        first = 0;
    if (first >= total)
        return out;
    const int64_t available = total - first;
    // For example, 10 records with first 7 and count 5 read 3.
    const int64_t n = count < 0 ? available : std::min(count, available);
    out.resize(static_cast<size_t>(n) * recordSize);
    size_t done = 0;
    off_t at = static_cast<off_t>(first) * static_cast<off_t>(recordSize);
    while (done < out.size()) {
        const ssize_t got = ::pread(fd.get(), out.data() + done, out.size() - done, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowErrno("cannot read file", file);
        if (got == 0)
            break; // shrunk under us: keep what was read, whole records only
        done += static_cast<size_t>(got);
        at += got;
    }
    out.resize(done / recordSize * recordSize);
    return out;
}

}  // namespace pellor
