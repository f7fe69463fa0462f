/*
 * Reads and writes TreeNode.dat. Encode and Decode map one entry to its 42 bytes.
 * LoadEquipmentFile reads at most 252 records, lets CheckEquipmentRecords pick the listed ones and
 * rebuilds the tree. SaveEquipmentFile writes the encoded list to a temporary file and renames it
 * over the old one. The FileDescriptor guard closes each descriptor on every early return or
 * throw.
 */
#include "equipment/equipment_file.h"

#include "equipment/equipment_records.h"
#include "platform/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace pellor {

namespace {

constexpr int kNodeIndexOffset = 0;
constexpr int kAddressOffset = 1;
constexpr int kNameOffset = 2;
// Node byte at 0, address at 1 and the name at 2 to 41 fill exactly one record.
static_assert(kNameOffset + kEquipmentNameSize == kEquipmentRecordSize);

// Owns one descriptor, with copying disabled so it is closed once; -1 means nothing to close.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : FDescriptor(fd) {}
    ~FileDescriptor()
    {
        if (FDescriptor >= 0)
            ::close(FDescriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return FDescriptor; }
    // Closes now so that a failing close (a late write error on some file systems) is seen.
    int close()
    {
        // The descriptor becomes -1 even when close fails, so the destructor never closes it a
        // second time.
        const int rc = ::close(FDescriptor);
        FDescriptor = -1;
        return rc;
    }

private:
    int FDescriptor;
};

// Reads until the buffer is full or the file ends; the number of bytes read, or -1 on error.
ssize_t ReadUpTo(int fd, uint8_t* buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        // An interrupted read is retried from the same offset.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // End of file: a short file returns fewer bytes than requested.
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        // Partial writes continue from done; EINTR retries.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The message names the step, such as "write" or "flush", followed by the system's error text.
[[noreturn]] void ThrowSaveError(const std::filesystem::path& file, const char* step, int error)
{
    throw std::runtime_error("Cannot save the equipment list to \"" + file.string() + "\" (" + step +
                             "): " + std::strerror(error));
}

// Makes the rename itself durable; not every file system supports syncing a folder, so a
// failure here is not reported.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

EquipmentRecordBytes EncodeEquipmentEntry(const EquipmentEntry& entry)
{
    EquipmentRecordBytes bytes{};
    // Only the low 8 bits are kept: NodeIndex 300 is stored as 44.
    bytes[kNodeIndexOffset] = static_cast<uint8_t>(entry.NodeIndex & 0xFF);
    bytes[kAddressOffset] = entry.Address;
    std::copy(entry.Name.begin(), entry.Name.end(), bytes.begin() + kNameOffset);
    return bytes;
}

EquipmentEntry DecodeEquipmentEntry(const EquipmentRecordBytes& bytes)
{
    EquipmentEntry entry;
    // A decoded NodeIndex is always 0 to 255.
    entry.NodeIndex = bytes[kNodeIndexOffset];
    entry.Address = bytes[kAddressOffset];
    std::copy_n(bytes.begin() + kNameOffset, kEquipmentNameSize, entry.Name.begin());
    return entry;
}

bool LoadEquipmentFile(TEquipmentList& list, TEquipmentSelection& sel, const std::filesystem::path& recordDir,
                       TEquipmentFileReport* report)
{
    TEquipmentFileReport ignored;
    // A null report is redirected to a local, so the code below can always write to out. The reset
    // clears anything left from an earlier load.
    TEquipmentFileReport& out = report != nullptr ? *report : ignored;
    out = TEquipmentFileReport{};
    const std::filesystem::path file = recordDir / kEquipmentFileName;
    // Never through a link planted in the file's place; created 0644 whatever the umask.
    // Non-blocking, so that a FIFO in its place cannot hold the start up.
    const int fd = OpenOwnFile(file.string(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ELOOP is reported as a symbolic link standing in the file's place.
        out.Error = errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno);
        return false;
    }
    FileDescriptor guard(fd);
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        out.Error = std::strerror(errno);
        return false;
    }
    // A FIFO or device opened non-blocking is rejected before any read.
    if (!S_ISREG(st.st_mode)) {
        out.Error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        return false;
    }

    // The buffer holds exactly 252 records and later bytes are never read, but the full st_size
    // goes to CheckEquipmentRecords.
    std::vector<uint8_t> data(static_cast<size_t>(kMaxEquipment) * kEquipmentRecordSize);
    const ssize_t size = ReadUpTo(fd, data.data(), data.size());
    if (size < 0) {
        out.Error = std::strerror(errno);
        return false;
    }
    // Trimmed to the bytes actually read. A 100-byte file gives two whole records plus 16 leftover
    // bytes.
    data.resize(static_cast<size_t>(size));
    const TEquipmentRecordCheck check = CheckEquipmentRecords(data, static_cast<uint64_t>(st.st_size));
    out.Skipped = check.Skipped;

    // Decoding into a fresh list means assigning the whole array also clears stale entries beyond
    // the new count.
    TEquipmentList loaded;
    int count = 0;
    for (const int i : check.Listed) {
        EquipmentRecordBytes record;
        std::copy_n(data.begin() + i * kEquipmentRecordSize, kEquipmentRecordSize, record.begin());
        loaded.Entries[count++] = DecodeEquipmentEntry(record);
    }
    list.Entries = loaded.Entries;
    list.Count = static_cast<uint8_t>(count);
    RebuildTreeState(list, sel);
    return true;
}

void SaveEquipmentFile(const TEquipmentList& list, const std::filesystem::path& recordDir)
{
    const std::filesystem::path file = recordDir / kEquipmentFileName;
    std::filesystem::path temp = file;
    temp += ".tmp";

    // A Count above 252 is clamped, so only Entries is read.
    const int count = std::min<int>(list.Count, kMaxEquipment);
    std::vector<uint8_t> data;
    data.reserve(static_cast<size_t>(count) * kEquipmentRecordSize);
    for (int i = 0; i < count; ++i) {
        const EquipmentRecordBytes record = EncodeEquipmentEntry(list.Entries[i]);
        data.insert(data.end(), record.begin(), record.end());
    }

    // O_TRUNC overwrites a temporary file left by an earlier failed save.
    FileDescriptor fd(OpenOwnFile(temp.string(), O_WRONLY | O_CREAT | O_TRUNC));
    if (fd.get() < 0)
        ThrowSaveError(file, "create", errno);
    // errno is saved first because close and unlink may change it. Removing the temporary file
    // leaves only the old file after a failure.
    const auto fail = [&](const char* step) {
        const int error = errno;
        fd.close();
        ::unlink(temp.c_str());
        ThrowSaveError(file, step, error);
    };
    if (!WriteAll(fd.get(), data.data(), data.size()))
        fail("write");
    // Flushed before the rename, so the file that takes the name already holds its data on disk.
    if (::fsync(fd.get()) != 0)
        fail("flush");
    // Handled here rather than through fail, because the descriptor is already released.
    if (fd.close() != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        ThrowSaveError(file, "close", error);
    }
    // The temporary file sits in the same folder, so the rename replaces the old file in one step.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        ThrowSaveError(file, "replace", error);
    }
    SyncFolder(recordDir);
}

}  // namespace pellor
