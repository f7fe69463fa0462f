#pragma once
// File operations shared by the two log stores: files of fixed-size records that are opened
// and closed for every operation, appended durably and never left with a torn record.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <sys/stat.h>
#include <vector>

namespace pellor {

// Creates the folder with its parents (0755 each) when missing. Failures throw
// std::filesystem::filesystem_error.
void EnsureRecordFolder(const std::filesystem::path& folder);

// Creates the folder with its parents and the file empty (0644) when either is missing. A
// symbolic link in the file's place is refused.
// Failures throw std::filesystem::filesystem_error.
void EnsureRecordFile(const std::filesystem::path& file);

// Number of whole records in the file (a partial tail is not counted). Creates the file
// (and its folder) empty when it is missing; failures throw std::filesystem::filesystem_error.
int64_t CountRecords(const std::filesystem::path& file, size_t recordSize);

// Writes one record at the last whole-record boundary of an existing file, so a partial tail
// left by an earlier crash is overwritten, and flushes it to the disk. On any failure the
// file is cut back to that boundary and false is returned, with errno telling why.
bool AppendRecord(const std::filesystem::path& file, std::span<const uint8_t> record);
// The same for several records of recordSize bytes back to back, with one flush. A failure the
// writer sees leaves none of them; a writer killed halfway leaves the file cut within them,
// which beforeWrite (told the file's identity and the byte the records go to, before the first
// of them is written) can note for readers and the next writer (see TSnapshotJournal).
using TBeforeAppend = std::function<void(const struct stat& file, off_t at)>;
bool AppendRecords(const std::filesystem::path& file, size_t recordSize, std::span<const uint8_t> records,
                   const TBeforeAppend& beforeWrite = {});

// Empties the file durably, creating it when missing. Failures throw.
void TruncateFile(const std::filesystem::path& file);

// Byte copy flushed to the disk. With overwrite false an existing target makes the copy fail.
// A failed copy removes the target and returns false with errno telling why; the source is
// never changed.
bool CopyFileDurably(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite);

// Copies to a temporary name next to the target and renames it over the target, so the old
// target stays whole until the new copy is complete. False on failure, with errno telling why.
bool ReplaceFileDurably(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace pellor

namespace pellor {

// The bytes of up to `count` whole records from record number `first` on (to the last whole
// record when count is negative). A missing file gives nothing. Read errors throw
// std::filesystem::filesystem_error. readable, when given, says how many bytes of the open file
// may be read (WholeSnapshotBytes); otherwise its length.
using TReadableBytes = int64_t (*)(const std::filesystem::path& file, int fd);
std::vector<uint8_t> ReadRecordBytes(const std::filesystem::path& file, size_t recordSize, int64_t first,
                                     int64_t count, TReadableBytes readable = nullptr);

}  // namespace pellor
