#include "log/data_log.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "log/record_file.h"

namespace pellor {

namespace fs = std::filesystem;

TDataLog* DataLog = nullptr;

namespace {

// Stands in until the platform's day-number helper is merged.
std::optional<std::pair<int, int>> YearMonthOf(double time)
{
    if (!std::isfinite(time) || time < -693594.0 || time >= 2958466.0)
        return std::nullopt;
    const auto epoch = std::chrono::sys_days(std::chrono::year(1899) / 12 / 30);
    const std::chrono::year_month_day ymd(epoch + std::chrono::days(static_cast<int>(std::floor(time))));
    return std::pair{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month()))};
}

}  // namespace

TDataLog::TDataLog(const std::string& Dir) : Dir_(Dir) {}

std::string TDataLog::MonthFileName(int year, int month)
{
    char name[32];
    std::snprintf(name, sizeof name, "DataLog%04d_%02d.dat", year, month);
    return name;
}

std::string TDataLog::MonthFilePath(double time) const
{
    const auto ym = YearMonthOf(time);
    if (!ym)
        return {};
    return (fs::path(Dir_) / MonthFileName(ym->first, ym->second)).string();
}

int64_t TDataLog::DataLogCount(const std::string& fileName)
{
    return CountRecords(fileName, kDataLogRecordSize);
}

bool TDataLog::AddRecord(DataLogRecord rec)
{
    if (!fs::exists(Dir_))
        fs::create_directories(Dir_);
    const std::string file = MonthFilePath(rec.Time);
    if (file.empty())
        return false;
    EnsureRecordFile(file);

    std::array<uint8_t, kDataLogRecordSize> bytes{};
    WriteDataLogRecord(rec, bytes);
    return AppendRecord(file, bytes);
}

std::vector<DataLogRecord> TDataLog::ReadRecords(const std::string& fileName, int64_t first, int64_t count)
{
    const auto bytes = ReadRecordBytes(fileName, kDataLogRecordSize, first, count);
    std::vector<DataLogRecord> out;
    out.reserve(bytes.size() / kDataLogRecordSize);
    for (size_t at = 0; at < bytes.size(); at += kDataLogRecordSize)
        out.push_back(ReadDataLogRecord(std::span<const uint8_t, kDataLogRecordSize>(&bytes[at], kDataLogRecordSize)));
    return out;
}

}  // namespace pellor
