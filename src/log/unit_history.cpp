/*
 * Builds one unit's chart columns from the data log's month files and turns them back into table
 * rows for export. ReadUnitHistory asks HistoryMonthFiles for the months that [from, to) touches
 * and sums their sizes for progress. ReadMonth then streams each file in chunks of whole records,
 * keeps those whose address byte and time match, and appends the charted fields to parallel
 * columns. SortByTime then reorders all columns together, which the binary searches in
 * HistoryExportTable rely on.
 */
#include "log/unit_history.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/day_time.h"
#include "protocol/little_endian.h"

namespace pellor {

namespace {

// Byte offsets in the 184-byte record of the fields read here.
constexpr size_t kTimeAt = 0;
// One byte, the unit address that records are matched on.
constexpr size_t kAddressAt = 8;
constexpr size_t kMeasAt = 16;
// Byte of the measurement block's index-th double. kDoubleIndex maps field f to that index:
// kHistOutputVoltA (3) reads double 6 at byte 16 + 48 = 64.
constexpr size_t DoubleAt(int index) { return kMeasAt + static_cast<size_t>(index) * 8; }
// Position of each charted double among the block's seventeen leading doubles.
constexpr std::array<int, kHistBattCapacity> kDoubleIndex = {0, 1, 2, 6, 7, 8, 12, 13, 14, 15, 16};
// A 32-bit integer right after the seventeenth double, at byte 152; the 16-bit backup time follows
// at 156.
constexpr size_t kCapacityAt = kMeasAt + 136;
constexpr size_t kBackupTimeAt = kMeasAt + 140;
static_assert(DoubleAt(16) + 8 == kCapacityAt);
// 158 < 184 keeps both integer fields inside one record.
static_assert(kBackupTimeAt + 2 < kDataLogRecordSize);

// Records read per system call: about 750 KB, so the other units' bytes pass through one small buffer.
constexpr size_t kChunkRecords = 4096;

// Times are counted in days, so this is one millisecond as a fraction of a day.
constexpr double kOneMillisecond = 1.0 / 86400000;

// Closes the descriptor on every way out of ReadMonth, including a throw from ThrowReadError;
// copying is deleted so that one descriptor is never closed twice.
class TFileHandle
{
public:
    explicit TFileHandle(int fd) : FFd(fd) {}
    ~TFileHandle()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

[[noreturn]] void ThrowReadError(const std::string& file)
{
    throw std::runtime_error("cannot read " + file + ": " + std::strerror(errno));
}

// A missing or unreadable file counts as 0 bytes, so the progress total covers only files that
// stat can reach.
int64_t FileSize(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return 0;
    return static_cast<int64_t>(st.st_size);
}

// Appends one value to every column, which keeps all columns the same length as Time; the capacity
// integer is stored as a double in the last column.
void AppendRecord(UnitHistory& out, double time, std::span<const uint8_t, kDataLogRecordSize> rec)
{
    out.Time.push_back(time);
    for (int f = 0; f < kHistBattCapacity; ++f)
        out.Values[static_cast<size_t>(f)].push_back(
            le::GetF64(rec, DoubleAt(kDoubleIndex[static_cast<size_t>(f)])));
    out.Values[kHistBattCapacity].push_back(le::GetI32(rec, kCapacityAt));
    out.BackupTime.push_back(le::GetU16(rec, kBackupTimeAt));
}

// False when cancelled.
bool ReadMonth(const std::string& file, uint8_t address, double from, double to, UnitHistory& out,
               DataLogProgress* progress)
{
    // With O_NOFOLLOW a symbolic link fails to open and throws as a read error; only a missing
    // file reads as empty.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        ThrowReadError(file);
    }
    TFileHandle handle(fd);
    std::vector<uint8_t> buffer(kChunkRecords * kDataLogRecordSize);
    size_t held = 0; // bytes of a record cut by the end of the previous read
    for (;;) {
        // Cancellation is checked once per read, so it takes effect within about one chunk of
        // reading.
        if (progress != nullptr && progress->Cancel)
            return false;
        const ssize_t got = ::read(fd, buffer.data() + held, buffer.size() - held);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowReadError(file);
        }
        // End of file: any partial record still held is dropped.
        if (got == 0)
            return true;
        // Done counts raw bytes read, partial tails included, to match the file sizes in Total.
        if (progress != nullptr)
            progress->Done += got;
        const size_t bytes = held + static_cast<size_t>(got);
        // Example: held 80 plus got 1000 gives 1080 bytes, which is 5 whole records (920 bytes);
        // the 160 bytes left over move to the front for the next read.
        const size_t whole = bytes / kDataLogRecordSize;
        for (size_t r = 0; r < whole; ++r) {
            const std::span<const uint8_t, kDataLogRecordSize> rec(buffer.data() + r * kDataLogRecordSize,
                                                                  kDataLogRecordSize);
            if (rec[kAddressAt] != address)
                continue;
            const double time = le::GetF64(rec, kTimeAt);
            // A NaN time fails both comparisons and is skipped; a time equal to `to` is excluded.
            if (!(time >= from && time < to))
                continue;
            AppendRecord(out, time, rec);
        }
        held = bytes - whole * kDataLogRecordSize;
        std::memmove(buffer.data(), buffer.data() + whole * kDataLogRecordSize, held);
    }
}

// A clock set back leaves later records with earlier times; the charts need them in time order.
void SortByTime(UnitHistory& h)
{
    // An already ordered history is left as it is, without copies.
    if (std::is_sorted(h.Time.begin(), h.Time.end()))
        return;
    std::vector<uint32_t> order(h.Size());
    std::iota(order.begin(), order.end(), 0u);
    // Sorting indices with stable_sort keeps records of equal time in file order; the same
    // permutation is then applied to every column so rows stay aligned.
    std::stable_sort(order.begin(), order.end(), [&h](uint32_t a, uint32_t b) { return h.Time[a] < h.Time[b]; });
    auto permute = [&order](auto& column) {
        auto sorted = column;
        for (size_t i = 0; i < order.size(); ++i)
            sorted[i] = column[order[i]];
        column.swap(sorted);
    };
    permute(h.Time);
    for (auto& column : h.Values)
        permute(column);
    permute(h.BackupTime);
}

} // namespace

// Capacity rather than size, so the slack that vectors keep after growing is included.
size_t UnitHistory::HeapBytes() const
{
    size_t bytes = Time.capacity() * sizeof(double) + BackupTime.capacity() * sizeof(uint16_t);
    for (const auto& column : Values)
        bytes += column.capacity() * sizeof(double);
    return bytes;
}

std::vector<std::string> HistoryMonthFiles(const std::string& dir, double from, double to)
{
    std::vector<std::string> files;
    // This also rejects NaN bounds, since every comparison with NaN is false.
    if (!(from < to))
        return files;
    const auto first = DecodeDateTime(from);
    // The last millisecond of the range (times decode to the millisecond, as the writer chose the
    // file): a range ending at midnight on the 1st does not reach that month.
    const auto last = DecodeDateTime(std::max(from, to - kOneMillisecond));
    // DecodeDateTime gives nothing for a time that names no date, and then no file is listed.
    if (!first || !last)
        return files;
    int year = first->Year;
    int month = first->Month;
    // Walks month by month, rolling December into January of the next year; from month 11 of one
    // year to month 2 of the next gives four files.
    while (year < last->Year || (year == last->Year && month <= last->Month)) {
        files.push_back(DataLogFilePath(dir, year, month));
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return files;
}

std::optional<UnitHistory> ReadUnitHistory(const std::string& dir, uint8_t address, double from, double to,
                                           DataLogProgress* progress)
{
    const std::vector<std::string> files = HistoryMonthFiles(dir, from, to);
    if (progress != nullptr) {
        int64_t total = 0;
        for (const std::string& file : files)
            total += FileSize(file);
        // Total is fixed before reading starts; Done restarts at 0 for this call.
        progress->Total = total;
        progress->Done = 0;
    }
    UnitHistory history;
    history.Address = address;
    // A cancel discards everything read so far.
    for (const std::string& file : files)
        if (!ReadMonth(file, address, from, to, history, progress))
            return std::nullopt;
    SortByTime(history);
    return history;
}

DataLogTable HistoryExportTable(const UnitHistory& history, double from, double to)
{
    // The binary searches need Time sorted, as SortByTime leaves it. Both ends are inclusive here,
    // so a row at exactly `to` is exported.
    const auto lo = std::lower_bound(history.Time.begin(), history.Time.end(), from) - history.Time.begin();
    const auto hi = std::upper_bound(history.Time.begin(), history.Time.end(), to) - history.Time.begin();
    DataLogTable table;
    // When to < from, hi can fall below lo; the reserve then asks for 0 and the loop does not run.
    table.Reserve(static_cast<size_t>(std::max<ptrdiff_t>(0, hi - lo)));
    for (auto i = static_cast<size_t>(lo); i < static_cast<size_t>(hi); ++i) {
        DataLogRecord rec;
        rec.Time = history.Time[i];
        rec.Address = history.Address;
        MeasurementBlock& m = rec.Meas;
        const auto v = [&history, i](HistoryField f) { return history.Values[static_cast<size_t>(f)][i]; };
        m.InputVoltA = v(kHistInputVoltA);
        m.InputVoltB = v(kHistInputVoltB);
        m.InputVoltC = v(kHistInputVoltC);
        m.OutputVoltA = v(kHistOutputVoltA);
        m.OutputVoltB = v(kHistOutputVoltB);
        m.OutputVoltC = v(kHistOutputVoltC);
        m.LoadPctA = v(kHistLoadA);
        m.LoadPctB = v(kHistLoadB);
        m.LoadPctC = v(kHistLoadC);
        m.OutputFreq = v(kHistOutputFreq);
        m.BattVolt = v(kHistBattVolt);
        // The capacity column holds integers as doubles, so the cast gives back the stored value.
        m.BattCapacity = static_cast<int32_t>(v(kHistBattCapacity));
        m.BattBackupTime = history.BackupTime[i];
        table.Append(rec);
    }
    return table;
}

} // namespace pellor
