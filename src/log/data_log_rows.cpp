/*
 * Turns a month file into the viewer's table and cell texts. LoadDataLogTable reads whole
 * snapshots in chunks and first drops records by address and a rough time window taken from the
 * raw bytes. It then decodes the rest and keeps the ones DataLogRecordShown accepts as compact
 * rows. SortDataLogTable computes one key per row, then stable-sorts the row numbers while
 * watching the shared cancel flag. AppendDataLogCell formats one cell, and AppendFixedNumber caps
 * numbers at a set count of significant digits.
 */
#include "log/data_log_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>

#include "log/data_log.h"
#include "platform/day_time.h"
#include "protocol/little_endian.h"

namespace pellor {

namespace {

// 8192 records of 184 bytes make a read buffer of 1,507,328 bytes.
constexpr size_t kChunkRecords = 8192;
// These offsets must match the record layout in data_log_record.cpp, because the loader reads
// these fields straight from the raw bytes.
constexpr size_t kRecordTimeAt = 0;
constexpr size_t kRecordAddressAt = 8;
// Indexed by precision and decimals, so both must stay within 0..7; the cells use 4 and 5.
constexpr double kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

double ValueField(const MeasurementBlock& m, int index)
{
    // The order of this array defines the grid columns: value index = column - kDataColFirstValue.
    const double fields[DataLogTable::kValueColumns] = {
        m.InputVoltA, m.InputVoltB, m.InputVoltC, m.OutputVoltA, m.OutputVoltB, m.OutputVoltC,
        m.LoadPctA,   m.LoadPctB,   m.LoadPctC,   m.OutputFreq,  m.BattVolt};
    return fields[index];
}

bool IsLoadColumn(int column)
{
    // Columns 8..10, value indexes 6..8, are LoadPctA..C.
    return column >= kDataColFirstValue + 6 && column <= kDataColFirstValue + 8;
}

void AppendTwoDigits(int n, std::string& out)
{
    // The % 10 keeps exactly two digits, so the year is written as two pairs.
    out.push_back(static_cast<char>('0' + n / 10 % 10));
    out.push_back(static_cast<char>('0' + n % 10));
}

void AppendDateTime(double day, std::string& out)
{
    const auto p = DecodeDateTime(day);
    if (!p)
        return;
    // The year is always four digits: 2013 gives "20" then "13", and year 5 gives "0005".
    AppendTwoDigits(p->Year / 100, out);
    AppendTwoDigits(p->Year % 100, out);
    out.push_back('-');
    AppendTwoDigits(p->Month, out);
    out.push_back('-');
    AppendTwoDigits(p->Day, out);
    out.push_back(' ');
    AppendTwoDigits(p->Hour, out);
    out.push_back(':');
    AppendTwoDigits(p->Minute, out);
    out.push_back(':');
    AppendTwoDigits(p->Second, out);
}

void AppendInteger(long long n, std::string& out)
{
    char text[24];
    // 24 characters hold any long long, sign included.
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    out.append(text, end);
}

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

void DataLogTable::Append(const DataLogRecord& rec)
{
    Row row;
    row.Time = rec.Time;
    for (int i = 0; i < kValueColumns; ++i)
        row.Values[static_cast<size_t>(i)] = ValueField(rec.Meas, i);
    row.Capacity = rec.Meas.BattCapacity;
    row.BackupTime = rec.Meas.BattBackupTime;
    row.Address = rec.Address;
    FRows.push_back(row);
}

double DataLogTable::SortKey(size_t row, int column) const
{
    switch (column) {
    case kDataColTime:
        return Time(row);
    case kDataColAddress:
        // Address, capacity and backup time convert to double exactly, so their sort order is
        // kept.
        return Address(row);
    case kDataColCapacity:
        return Capacity(row);
    case kDataColBackupTime:
        return BackupTime(row);
    default:
        return Value(row, column);
    }
}

std::string DataLogFilePath(const std::string& dir, int year, int month)
{
    return (std::filesystem::path(dir) / TDataLog::MonthFileName(year, month)).string();
}

bool DataLogRecordShown(const DataLogRecord& rec, const DataLogFilter& filter)
{
    if (filter.Address != 0 && rec.Address != filter.Address)
        return false;
    // In month mode the date is not checked, so every record in the file passes this test.
    if (filter.Day == 0)
        return true;
    const auto p = DecodeDateTime(rec.Time);
    // A time that decodes to no date is never shown in day mode.
    return p && p->Year == filter.Year && p->Month == filter.Month && p->Day == filter.Day;
}

std::optional<DataLogTable> LoadDataLogTable(const std::string& fileName, const DataLogFilter& filter,
                                             DataLogProgress* progress)
{
    DataLogTable table;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    // A file that cannot be opened gives an empty table, not nullopt, so only cancelling yields
    // nullopt.
    if (!file)
        return table;
    // Only whole snapshots: none being written nor one a killed writer left unfinished.
    const int64_t bytes = WholeSnapshotBytes(fileName, ::fileno(file.get()));
    // A negative size counts as 0. The division drops a partial tail: 1000 bytes give 5 records
    // (920 bytes).
    const size_t total = static_cast<size_t>(std::max<int64_t>(bytes, 0)) / kDataLogRecordSize;
    if (progress)
        progress->Total = static_cast<int64_t>(total);

    // A day that the month does not have shows nothing; other days skip records far from it
    // without decoding their dates.
    std::optional<double> dayStart;
    if (filter.Day != 0) {
        // Midnight of the filter's day; a day the month lacks (31 April) gives no value and an
        // empty table.
        dayStart = EncodeDateTime({filter.Year, filter.Month, filter.Day, 0, 0, 0});
        if (!dayStart)
            return table;
    }
    // A filtered load keeps only some rows, so its reservation is capped at 65536.
    table.Reserve(filter.Address == 0 && filter.Day == 0 ? total : std::min<size_t>(total, 1 << 16));

    std::vector<uint8_t> buffer(kChunkRecords * kDataLogRecordSize);
    size_t done = 0;
    while (done < total) {
        // Cancel is checked once per chunk, before each read.
        if (progress && progress->Cancel.load(std::memory_order_relaxed))
            return std::nullopt;
        const size_t want = std::min(kChunkRecords, total - done);
        const size_t got = std::fread(buffer.data(), kDataLogRecordSize, want, file.get());
        for (size_t i = 0; i < got; ++i) {
            const std::span<const uint8_t, kDataLogRecordSize> bytes(buffer.data() + i * kDataLogRecordSize,
                                                                     kDataLogRecordSize);
            // Address and time first: most records of a filtered month are not decoded at all.
            if (filter.Address != 0 && le::GetU8(bytes, kRecordAddressAt) != filter.Address)
                continue;
            if (dayStart) {
                const double time = le::GetF64(bytes, kRecordTimeAt);
                // This keeps times from one day before to two days after midnight, and the exact
                // check comes later. With midnight at 41400, times 41399 <= t < 41402 are decoded.
                // The negated form also skips a NaN time.
                if (!(time >= *dayStart - 1 && time < *dayStart + 2))
                    continue;
            }
            const DataLogRecord rec = ReadDataLogRecord(bytes);
            if (DataLogRecordShown(rec, filter))
                table.Append(rec);
        }
        done += got;
        if (progress)
            progress->Done = static_cast<int64_t>(done);
        if (got < want)
            break; // read error or the file shrank: show what was read
    }
    return table;
}

std::optional<std::vector<uint32_t>> SortDataLogTable(const DataLogTable& table, int column, bool descending,
                                                      DataLogProgress* progress)
{
    // The identity order is file order, which is what an invalid column returns.
    std::vector<uint32_t> order(table.Size());
    std::iota(order.begin(), order.end(), 0u);
    // This early return leaves progress untouched.
    if (column < 0 || column >= kDataColumnCount)
        return order;
    // Each key is computed once, so the comparisons only index doubles.
    std::vector<double> keys(table.Size());
    for (size_t row = 0; row < keys.size(); ++row)
        keys[row] = table.SortKey(row, column);
    if (progress) {
        progress->Total = static_cast<int64_t>(keys.size());
        progress->Done = 0;
    }

    // The comparison looks at the cancel request now and then and leaves the sort by throwing.
    struct Cancelled
    {
    };
    // The cancel flag is read once every 65536 comparisons.
    uint32_t countdown = 1u << 16;
    auto stop = [&] {
        if (--countdown != 0)
            return;
        countdown = 1u << 16;
        if (progress && progress->Cancel.load(std::memory_order_relaxed))
            throw Cancelled{};
    };
    try {
        if (descending)
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
                stop();
                // Swapping the operands, rather than reversing the result, lets the stable sort
                // keep ties in file order when descending too.
                return keys[b] < keys[a];
            });
        else
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
                stop();
                return keys[a] < keys[b];
            });
    } catch (const Cancelled&) {
        // The throw unwinds out of stable_sort; the partly sorted order is thrown away.
        return std::nullopt;
    }
    if (progress)
        progress->Done = progress->Total.load();
    return order;
}

void AppendFixedNumber(double value, int precision, int decimals, std::string& out)
{
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return;
    }
    char text[64];
    const double magnitude = std::fabs(value);
    // With precision 5, 123456 gives "1.2346E+05".
    if (magnitude >= kPowersOfTen[precision]) {
        // More whole digits than the precision holds: scientific with that many digits.
        char* end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision - 1).ptr;
        std::transform(text, end, text, [](char c) { return c == 'e' ? 'E' : c; });
        out.append(text, end);
        return;
    }
    int wholeDigits = 1;
    // Counts whole digits up to precision. With precision 5 and 230.46, the loop stops at 3, so
    // places = min(1, 2) = 1.
    while (wholeDigits < precision && magnitude >= kPowersOfTen[wholeDigits])
        ++wholeDigits;
    const int places = std::min(decimals, precision - wholeDigits);
    // The shown digits as one integer: below 10^precision, so exact in a long long.
    const long long scaled =
        std::llround(value * kPowersOfTen[places]) * static_cast<long long>(kPowersOfTen[decimals - places]);
    const long long digits = scaled < 0 ? -scaled : scaled;
    if (scaled < 0)
        out.push_back('-'); // never "-0.0": a value that rounds to zero has no sign
    const long long unit = static_cast<long long>(kPowersOfTen[decimals]);
    AppendInteger(digits / unit, out);
    if (decimals > 0) {
        out.push_back('.');
        const long long fraction = digits % unit;
        // Fraction digits are written with leading zeros: with 2 decimals, a fraction of 5 prints
        // "05".
        for (long long d = unit / 10; d > 0; d /= 10)
            out.push_back(static_cast<char>('0' + fraction / d % 10));
    }
}

void AppendDataLogCell(const DataLogTable& table, size_t row, int column, std::string& out)
{
    switch (column) {
    case kDataColTime:
        AppendDateTime(table.Time(row), out);
        return;
    case kDataColAddress:
        AppendInteger(table.Address(row), out);
        return;
    case kDataColCapacity:
        // A capacity of 0 or less leaves the cell empty.
        if (table.Capacity(row) > 0)
            AppendInteger(table.Capacity(row), out);
        return;
    case kDataColBackupTime:
        if (table.BackupTime(row) != 0)
            AppendInteger(table.BackupTime(row), out);
        return;
    default:
        // A column outside the grid appends nothing.
        if (column < kDataColFirstValue || column > kDataColLastValue)
            return;
        if (IsLoadColumn(column))
            AppendFixedNumber(table.Value(row, column), 4, 0, out);
        else
            AppendFixedNumber(table.Value(row, column), 5, 1, out);
        return;
    }
}

} // namespace pellor
