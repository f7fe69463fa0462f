/*
 * Keeps one fixed-size journal record beside the month files and uses it both to repair a snapshot
 * append cut short and to bound how far readers go. A writer calls Begin with the month file's
 * identity and byte range before writing and End afterwards. Repair reads the record, cuts a month
 * file that stopped between the snapshot's start and end back to its start, and marks the record
 * finished. WholeSnapshotBytes is the reader's side: while the record is unfinished and names the
 * same device and inode as the open file, it caps the usable length at the snapshot's start.
 */
#include "log/snapshot_journal.h"

#include "platform/private_files.h"
#include "protocol/little_endian.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace pellor {

namespace fs = std::filesystem;

namespace {

// The journal's one record, little-endian: magic, state, sequence, the month file's device and
// inode, the snapshot's first and past-the-end byte, the month file's name, a checksum.
constexpr size_t kJournalSize = 88;
// Fields are 4 or 8 bytes wide; the name takes 36 bytes, padded with zeros, and the checksum
// covers bytes 0 to 83.
constexpr size_t kMagicAt = 0, kStateAt = 4, kSequenceAt = 8, kDeviceAt = 16, kInodeAt = 24, kStartAt = 32,
                 kEndAt = 40, kNameAt = 48, kNameSize = 36, kChecksumAt = 84;
static_assert(kNameAt + kNameSize == kChecksumAt && kChecksumAt + 4 == kJournalSize);
constexpr uint32_t kMagic = 0x50534E50; // "PNSP"
// Repair, End and WholeSnapshotBytes each test only for kFinished, so any other state value counts
// as unfinished.
constexpr uint32_t kFinished = 0, kUnfinished = 1;

using TBytes = std::array<uint8_t, kJournalSize>;

// Decoded form of the record; Start and End are byte offsets in the month file, and Name is the
// month file's name without its folder.
struct TEntry
{
    uint32_t State = kFinished;
    // Rises with each Begin of one journal object, so two Begins naming the same file and range
    // still encode to different bytes, and a reader comparing journal bytes sees the change.
    uint64_t Sequence = 0;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Start = 0;
    int64_t End = 0;
    std::string Name;
};

// Two 32-bit little-endian halves, low half first, at `at` and at+4.
void PutU64(std::span<uint8_t> out, size_t at, uint64_t v)
{
    le::PutU32(out, at, static_cast<uint32_t>(v));
    le::PutU32(out, at + 4, static_cast<uint32_t>(v >> 32));
}

uint64_t GetU64(std::span<const uint8_t> in, size_t at)
{
    return le::GetU32(in, at) | (static_cast<uint64_t>(le::GetU32(in, at + 4)) << 32);
}

uint32_t Checksum(std::span<const uint8_t> bytes)
{
    uint32_t h = 2166136261u; // FNV-1a
    for (uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    return h;
}

TBytes Encode(const TEntry& e)
{
    TBytes bytes{};
    le::PutU32(bytes, kMagicAt, kMagic);
    le::PutU32(bytes, kStateAt, e.State);
    PutU64(bytes, kSequenceAt, e.Sequence);
    PutU64(bytes, kDeviceAt, e.Device);
    PutU64(bytes, kInodeAt, e.Inode);
    PutU64(bytes, kStartAt, static_cast<uint64_t>(e.Start));
    PutU64(bytes, kEndAt, static_cast<uint64_t>(e.End));
    // Names longer than 36 bytes are cut; a name of exactly 36 bytes leaves no terminating zero,
    // which the strnlen in Decode allows for.
    std::memcpy(bytes.data() + kNameAt, e.Name.data(), std::min(e.Name.size(), kNameSize));
    le::PutU32(bytes, kChecksumAt, Checksum(std::span<const uint8_t>(bytes.data(), kChecksumAt)));
    return bytes;
}

std::optional<TEntry> Decode(const TBytes& bytes)
{
    // A record without the magic, or whose first 84 bytes do not match the stored checksum, is
    // rejected and counts as no journal.
    if (le::GetU32(bytes, kMagicAt) != kMagic ||
        le::GetU32(bytes, kChecksumAt) != Checksum(std::span<const uint8_t>(bytes.data(), kChecksumAt)))
        return std::nullopt;
    TEntry e;
    e.State = le::GetU32(bytes, kStateAt);
    e.Sequence = GetU64(bytes, kSequenceAt);
    e.Device = GetU64(bytes, kDeviceAt);
    e.Inode = GetU64(bytes, kInodeAt);
    e.Start = static_cast<int64_t>(GetU64(bytes, kStartAt));
    e.End = static_cast<int64_t>(GetU64(bytes, kEndAt));
    const char* name = reinterpret_cast<const char*>(bytes.data() + kNameAt);
    e.Name.assign(name, ::strnlen(name, kNameSize));
    // A name that would lead out of the folder names no month file of ours.
    if (e.Name.empty() || e.Name.find('/') != std::string::npos || e.Name == "." || e.Name == "..")
        return std::nullopt;
    return e;
}

// The journal's bytes as they are now; nullopt when there is no journal or it cannot be read.
std::optional<TBytes> ReadBytes(const fs::path& path)
{
    const int fd = OpenOwnFile(path.string(), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    TBytes bytes{};
    ssize_t n;
    do
        n = ::pread(fd, bytes.data(), bytes.size(), 0);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    // A journal shorter than 88 bytes is treated like a missing one.
    if (n != static_cast<ssize_t>(bytes.size()))
        return std::nullopt;
    return bytes;
}

// Overwrites the single record in place at offset 0, creating the file when missing; success needs
// the full write, the flush when asked for, and a successful close.
bool WriteBytes(const fs::path& path, const TBytes& bytes, bool flush)
{
    const int fd = OpenOwnFile(path.string(), O_RDWR | O_CREAT);
    if (fd < 0)
        return false;
    ssize_t n;
    do
        n = ::pwrite(fd, bytes.data(), bytes.size(), 0);
    while (n < 0 && errno == EINTR);
    bool ok = n == static_cast<ssize_t>(bytes.size()) && (!flush || ::fdatasync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Matching by device and inode means an entry never cuts or caps a different file that now carries
// the same name.
bool SameFile(const TEntry& e, const struct stat& st)
{
    return e.Device == static_cast<uint64_t>(st.st_dev) && e.Inode == static_cast<uint64_t>(st.st_ino);
}

} // namespace

TSnapshotJournal::TSnapshotJournal(const fs::path& folder) : FPath(folder / kSnapshotJournalName) {}

void TSnapshotJournal::Repair()
{
    const std::optional<TBytes> bytes = ReadBytes(FPath);
    const std::optional<TEntry> entry = bytes ? Decode(*bytes) : std::nullopt;
    if (!entry)
        return;
    // Keeps this object's next sequence above the one on disk.
    FSequence = std::max(FSequence, entry->Sequence);
    if (entry->State == kFinished)
        return;
    const int fd = OpenOwnFile((FPath.parent_path() / entry->Name).string(), O_RDWR);
    if (fd >= 0) {
        struct stat st
        {
        };
        // Only a file stopped strictly between start and end is cut. Example: with Start 1840 and
        // End 2024, size 1900 is cut to 1840, while size 1840 (nothing written) or 2024 (all
        // written) is left as it is and the entry is still finished.
        const bool torn = ::fstat(fd, &st) == 0 && SameFile(*entry, st) && st.st_size > entry->Start &&
                          st.st_size < entry->End;
        // When the cut or its flush fails, the function returns with the entry still unfinished,
        // so readers keep stopping at Start.
        bool cut = !torn;
        if (torn)
            cut = ::ftruncate(fd, entry->Start) == 0 && ::fdatasync(fd) == 0;
        ::close(fd);
        if (!cut)
            return;
    } else if (errno != ENOENT) {
        // A month file that exists but cannot be opened leaves the entry unfinished; a missing one
        // falls through to End.
        return;
    }
    End();
}

bool TSnapshotJournal::Begin(const fs::path& file, const struct stat& st, int64_t at, int64_t length)
{
    TEntry e;
    e.State = kUnfinished;
    e.Sequence = ++FSequence;
    e.Device = static_cast<uint64_t>(st.st_dev);
    e.Inode = static_cast<uint64_t>(st.st_ino);
    e.Start = at;
    // End is past-the-end: at 1840 with length 184 gives 2024.
    e.End = at + length;
    // Repair looks the name up in the journal's own folder.
    e.Name = file.filename().string();
    return WriteBytes(FPath, Encode(e), true);
}

void TSnapshotJournal::End()
{
    const std::optional<TBytes> bytes = ReadBytes(FPath);
    std::optional<TEntry> entry = bytes ? Decode(*bytes) : std::nullopt;
    // No journal, an unreadable one, or one already finished is left untouched.
    if (!entry || entry->State == kFinished)
        return;
    entry->State = kFinished;
    // Not flushed: a journal that outlives a power cut unfinished is checked against the file's
    // length, which tells a whole snapshot from a torn one.
    WriteBytes(FPath, Encode(*entry), false);
}

int64_t WholeSnapshotBytes(const fs::path& file, int fd)
{
    const fs::path journal = file.parent_path() / kSnapshotJournalName;
    struct stat st
    {
    };
    // The journal before and after the length: when both agree, no snapshot began or ended in
    // between, so the length and the journal belong together.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::optional<TBytes> before = ReadBytes(journal);
        // A failed fstat lets the reader use nothing.
        if (::fstat(fd, &st) != 0)
            return 0;
        const std::optional<TBytes> after = ReadBytes(journal);
        if (before != after) {
            // A journal that changed during the fstat is sampled again after 1 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const std::optional<TEntry> entry = after ? Decode(*after) : std::nullopt;
        if (!entry || entry->State == kFinished || !SameFile(*entry, st))
            return st.st_size;
        // An unfinished snapshot in this very file caps the length at its start; the min keeps a
        // file shorter than Start at its own size.
        return std::min<int64_t>(st.st_size, entry->Start);
    }
    // After 100 unstable samples, the file's whole length is returned.
    return st.st_size;
}

} // namespace pellor
