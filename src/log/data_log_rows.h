#pragma once
// What the data log viewer shows of a month file, without any widget: the filter, the shown
// records kept as compact decoded columns, the cell texts, and the row order of a sort. Built
// for month files of millions of snapshots: loading and sorting report progress and can be
// cancelled from another thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "log/data_log_record.h"

namespace pellor {

// Day 0 = the whole month; Address 0 = every device.
struct DataLogFilter
{
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint16_t Address = 0;
};

// The columns of the viewer's grid.
enum DataLogColumn : int {
    kDataColTime = 0,
    kDataColAddress = 1,
    kDataColFirstValue = 2, // InputVoltA .. BattVolt are columns 2 .. 12
    kDataColLastValue = 12,
    kDataColCapacity = 13,
    kDataColBackupTime = 14,
    kDataColumnCount = 15,
};

// The shown records in file order, about 100 bytes a record. One record's fields lie together,
// so a sorted order that visits the records at random still touches two cache lines a row.
class DataLogTable
{
public:
    static constexpr int kValueColumns = kDataColLastValue - kDataColFirstValue + 1;

    void Reserve(size_t n) { FRows.reserve(n); }
    void Append(const DataLogRecord& rec);
    size_t Size() const { return FRows.size(); }

    double Time(size_t row) const { return FRows[row].Time; }
    uint8_t Address(size_t row) const { return FRows[row].Address; }
    // column kDataColFirstValue .. kDataColLastValue
    double Value(size_t row, int column) const { return FRows[row].Values[column - kDataColFirstValue]; }
    int32_t Capacity(size_t row) const { return FRows[row].Capacity; }
    uint16_t BackupTime(size_t row) const { return FRows[row].BackupTime; }

    // The number a column sorts by.
    double SortKey(size_t row, int column) const;

    // Asks the processor to fetch a row that will be read soon (an export in sorted order).
    void Prefetch(size_t row) const
    {
        const char* at = reinterpret_cast<const char*>(&FRows[row]);
        __builtin_prefetch(at);
        __builtin_prefetch(at + sizeof(Row) - 1);
    }

private:
    struct Row
    {
        double Time;
        std::array<double, kValueColumns> Values;
        int32_t Capacity;
        uint16_t BackupTime;
        uint8_t Address;
    };
    std::vector<Row> FRows;
};

// Shared between a worker and the window: how far the work is, and the request to stop it.
struct DataLogProgress
{
    std::atomic<bool> Cancel{false};
    std::atomic<int64_t> Done{0};
    std::atomic<int64_t> Total{0};
};

// The month file of the filter's year and month in the record folder.
std::string DataLogFilePath(const std::string& dir, int year, int month);

// True when a record shows under the filter. A Day that the month does not have (31 April)
// matches no record; in month mode the date is not looked at.
bool DataLogRecordShown(const DataLogRecord& rec, const DataLogFilter& filter);

// The records of a month file that pass the filter, in file order. A missing or unreadable file
// gives an empty table; a partial record at the end is not read. nullopt when cancelled.
std::optional<DataLogTable> LoadDataLogTable(const std::string& fileName, const DataLogFilter& filter,
                                             DataLogProgress* progress = nullptr);

// The row order for a sort column: row numbers of the table. Ties keep the file order; another
// number than a column gives the file order. nullopt when cancelled.
std::optional<std::vector<uint32_t>> SortDataLogTable(const DataLogTable& table, int column, bool descending,
                                                      DataLogProgress* progress = nullptr);

// Appends the cell's text: the time as "yyyy-mm-dd hh:mm:ss", the address in decimal, voltages,
// frequency and battery volts with one decimal and at most 5 significant digits, loads with no
// decimals and at most 4, capacity only above 0 and backup time only when not 0.
void AppendDataLogCell(const DataLogTable& table, size_t row, int column, std::string& out);

// Fixed notation with `decimals` places after the value was cut to `precision` significant
// digits, rounding half away from zero; scientific when the whole part needs more digits.
void AppendFixedNumber(double value, int precision, int decimals, std::string& out);

} // namespace pellor
