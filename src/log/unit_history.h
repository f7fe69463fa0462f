#pragma once
// One unit's snapshots over a time range, read from the month files of the data log: only the
// records of that unit are decoded, and of them only the fields the history charts draw (and the
// backup time the export writes). Built for months of a million snapshots of many units: the
// read reports progress and can be cancelled from another thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "log/data_log_rows.h"

namespace pellor {

// The charted fields, in the order the charts list them.
enum HistoryField : int {
    kHistInputVoltA = 0,
    kHistInputVoltB,
    kHistInputVoltC,
    kHistOutputVoltA,
    kHistOutputVoltB,
    kHistOutputVoltC,
    kHistLoadA,
    kHistLoadB,
    kHistLoadC,
    kHistOutputFreq,
    kHistBattVolt,
    kHistBattCapacity,
    kHistoryFieldCount,
};

// Columns of one unit's snapshots in time order (about 106 bytes a snapshot, against 184 stored).
struct UnitHistory
{
    uint8_t Address = 0;
    std::vector<double> Time;
    std::array<std::vector<double>, kHistoryFieldCount> Values;
    std::vector<uint16_t> BackupTime;

    size_t Size() const { return Time.size(); }
    // Bytes the columns hold, counted by capacity.
    size_t HeapBytes() const;
};

// The month files ("DataLogYYYY_MM.dat" in dir) that snapshots of [from, to) can lie in,
// oldest first, whether they exist or not. Empty for a range that is empty or names no date.
std::vector<std::string> HistoryMonthFiles(const std::string& dir, double from, double to);

// The snapshots of `address` whose time lies in [from, to), from every month file of the range,
// sorted by time (ties in file order). Missing files give nothing; a partial record at a file's
// end is not read; a time that is not a number is skipped. Progress counts bytes of all files.
// nullopt when cancelled. Throws std::runtime_error when a file exists but cannot be read.
std::optional<UnitHistory> ReadUnitHistory(const std::string& dir, uint8_t address, double from, double to,
                                           DataLogProgress* progress = nullptr);

// The snapshots of [from, to] as the data log viewer's table, for its grid export.
DataLogTable HistoryExportTable(const UnitHistory& history, double from, double to);

} // namespace pellor
