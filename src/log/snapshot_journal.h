#pragma once
// Keeps a data-log snapshot whole or absent for every reader, also when the writer is killed in
// the middle of it. Before the first byte of a snapshot goes to its month file, a small journal
// beside the month files (Snapshot.pending, flushed) names the file and where the snapshot
// begins and ends; once the snapshot is written the journal calls it finished. A reader stops
// at the start of a snapshot the journal calls unfinished, and the next writer cuts such a
// snapshot back before it appends. The month files keep their layout: whole records only.
#include <cstdint>
#include <filesystem>
#include <sys/stat.h>

namespace pellor {

inline constexpr const char* kSnapshotJournalName = "Snapshot.pending";

class TSnapshotJournal
{
public:
    // Touches no file.
    explicit TSnapshotJournal(const std::filesystem::path& folder);

    // When the journal names an unfinished snapshot whose month file stops short of its end
    // (the writer died), cuts the file back to the snapshot's start; then calls it finished.
    // Failures are left for the next writer; readers keep to the journal meanwhile.
    void Repair();
    // length bytes go to the file (st: its identity) at byte `at`. Written and flushed before
    // it returns; false when the journal cannot be written.
    bool Begin(const std::filesystem::path& file, const struct stat& st, int64_t at, int64_t length);
    // The snapshot Begin named is written (or was cut back by its writer).
    void End();

private:
    std::filesystem::path FPath;
    uint64_t FSequence = 0;
};

// How many bytes of the month file open at fd a reader may use: its size, or the start of a
// snapshot that the journal in the file's folder calls unfinished.
int64_t WholeSnapshotBytes(const std::filesystem::path& file, int fd);

} // namespace pellor
