#include "file_harness.h"

#include "equipment/equipment_file.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_records.h"
#include "equipment/equipment_selection.h"
#include "log/data_log.h"
#include "log/data_log_record.h"
#include "log/event_log.h"
#include "log/event_record.h"
#include "log/record_file.h"
#include "platform/day_time.h"
#include "protocol/texts.h"
#include "state/user_params.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <vector>

namespace pellor::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr size_t kEquipmentRecordBytes = 42;

// The app folder of this process, named by PELLOR5000_HOME so the settings reader finds it,
// and removed when the process ends.
class TFuzzFolder
{
public:
    TFuzzFolder()
    {
        // Saving flushes to the disk; memory-backed storage keeps that cheap for the fuzzer.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "pellor-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        FPath = pattern;
        fs::create_directories(FPath / "Record");
        ::setenv("PELLOR5000_HOME", pattern.c_str(), 1);
    }
    ~TFuzzFolder()
    {
        std::error_code ec;
        fs::remove_all(FPath, ec);
    }
    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

const fs::path& AppFolderForFuzzing()
{
    static const TFuzzFolder folder;
    return folder.Path();
}

void WriteFile(const fs::path& file, const uint8_t* data, size_t size)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::vector<uint8_t> ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TSettingsSeen
{
    TPortInfo Port;
    uint8_t Language;
    int32_t RecInterval;
};

bool SameSettings(const TSettingsSeen& a, const TSettingsSeen& b)
{
    return a.Port.ComName == b.Port.ComName && a.Port.BaudRate == b.Port.BaudRate &&
           a.Port.StopBits == b.Port.StopBits && a.Port.AutoStart == b.Port.AutoStart &&
           a.Port.Protocol == b.Port.Protocol && a.Port.ReadIntervalTimeout == b.Port.ReadIntervalTimeout &&
           a.Port.WaitTimer == b.Port.WaitTimer && a.Port.MaxReSend == b.Port.MaxReSend &&
           a.Port.CommErrCnt == b.Port.CommErrCnt && a.Port.CommLostCnt == b.Port.CommLostCnt &&
           a.Language == b.Language && a.RecInterval == b.RecInterval;
}

// The first record and the count a viewer page asks for.
void Window(const uint8_t*& data, size_t& size, int64_t& first, int64_t& count)
{
    first = size > 0 ? data[0] : 0;
    count = size > 1 ? (data[1] == 255 ? -1 : data[1]) : -1;
    const size_t skip = std::min<size_t>(size, 2);
    data += skip;
    size -= skip;
}

// A record written back and read again is the record read: the writer and the reader of a
// record agree on every field.
template <typename Record, size_t Size>
bool RecordRoundTrips(const Record& rec, void (*write)(const Record&, std::span<uint8_t, Size>),
                      Record (*read)(std::span<const uint8_t, Size>))
{
    std::array<uint8_t, Size> bytes{}, again{};
    write(rec, bytes);
    write(read(bytes), again);
    return bytes == again;
}

int64_t Expected(size_t bytes, size_t recordSize, int64_t first, int64_t count)
{
    const int64_t total = static_cast<int64_t>(bytes / recordSize);
    const int64_t available = std::max<int64_t>(0, total - first);
    return count < 0 ? available : std::min(count, available);
}

// Writes the log part of the input (after the two window bytes) as the record folder's file
// and reads the window a viewer page asks for; empty when the reader kept to whole records.
template <typename Record>
std::string ReadLogWindow(const uint8_t* data, size_t size, const char* fileName, size_t recordSize,
                          std::vector<Record> (*read)(const std::string&, int64_t, int64_t),
                          std::vector<Record>& records)
{
    int64_t first = 0, count = -1;
    Window(data, size, first, count);
    const fs::path file = AppFolderForFuzzing() / "Record" / fileName;
    WriteFile(file, data, size);
    records = read(file.string(), first, count);
    if (static_cast<int64_t>(records.size()) != Expected(size, recordSize, first, count))
        return "read " + std::to_string(records.size()) + " records of " + fileName;
    // The count a viewer shows is the file's whole records, a torn tail left out.
    if (CountRecords(file, recordSize) != static_cast<int64_t>(size / recordSize))
        return "record count differs from the whole records of " + std::string(fileName);
    return {};
}

} // namespace

std::string FeedSettingsFile(const uint8_t* data, size_t size)
{
    const fs::path file = AppFolderForFuzzing() / "UserParaIni.ini";
    WriteFile(file, data, size);
    ResetUserParams();
    LoadUserParams();
    if (!UserParams.FileProblem.empty()) {
        // A file that is no settings file is left alone, whatever saves.
        bool saved = true;
        try {
            SaveUserParams();
        } catch (const std::runtime_error&) {
            saved = false;
        }
        const std::vector<uint8_t> after = ReadFile(file);
        if (saved || after != std::vector<uint8_t>(data, data + size))
            return "a settings file that could not be read was saved over (" + UserParams.FileProblem + ")";
        return {};
    }
    // 0 is logging switched off; anything else is at least the shortest period.
    if (RecInterval != 0 && RecInterval < 50)
        return "RecInterval between 1 and 49 after loading: " + std::to_string(RecInterval);
    const TSettingsSeen loaded{PortInfo, Language, RecInterval};

    // What was loaded must survive a save and a second load unchanged.
    SaveUserParams();
    ResetUserParams();
    LoadUserParams();
    const TSettingsSeen reloaded{PortInfo, Language, RecInterval};
    if (!SameSettings(loaded, reloaded))
        return "settings changed through a save and reload (ComName '" + loaded.Port.ComName + "' -> '" +
               reloaded.Port.ComName + "')";
    return {};
}

std::string FeedEquipmentFile(const uint8_t* data, size_t size)
{
    const fs::path record = AppFolderForFuzzing() / "Record";
    WriteFile(record / kEquipmentFileName, data, size);
    TEquipmentList list;
    TEquipmentSelection sel;
    if (!LoadEquipmentFile(list, sel, record))
        return "a readable equipment file was not loaded";
    // Whole records among the first 252, addresses 1 to 252, each once.
    const size_t expected =
        CheckEquipmentRecords(std::vector<uint8_t>(data, data + std::min<size_t>(size, kMaxEquipment * kEquipmentRecordBytes)),
                              size)
            .Listed.size();
    if (ReadFile(record / kEquipmentFileName) != std::vector<uint8_t>(data, data + size))
        return "the equipment file was changed by its load";
    if (list.Count != expected)
        return "loaded " + std::to_string(list.Count) + " units, expected " + std::to_string(expected);
    if (list.Count == 0 ? sel.FidxSelNode != -1 : sel.FidxSelNode < 0)
        return "selection does not match the list";

    SaveEquipmentFile(list, record);
    const std::vector<uint8_t> saved = ReadFile(record / kEquipmentFileName);
    if (saved.size() != expected * kEquipmentRecordBytes)
        return "saved file has " + std::to_string(saved.size()) + " bytes";
    TEquipmentList again;
    TEquipmentSelection selAgain;
    if (!LoadEquipmentFile(again, selAgain, record) || again.Count != list.Count)
        return "the saved list does not load back";
    for (int i = 0; i < list.Count; ++i)
        if (EncodeEquipmentEntry(again.Entries[i]) != EncodeEquipmentEntry(list.Entries[i]))
            return "unit " + std::to_string(i) + " changed through a save and reload";
    return {};
}

std::string FeedEventLogFile(const uint8_t* data, size_t size)
{
    std::vector<EventRecord> records;
    std::string broken =
        ReadLogWindow(data, size, "EventLog.dat", kEventRecordSize, TEventLog::ReadRecords, records);
    for (size_t i = 0; broken.empty() && i < records.size(); ++i) {
        const EventRecord& rec = records[i];
        // What the event viewer makes of a row.
        (void)FormatDateTime(rec.Time);
        (void)CommEventText(rec.EventCode);
        (void)ModeText(rec.EventCode);
        (void)AlarmText(rec.Alarm);
        if (!RecordRoundTrips(rec, WriteEventRecord, ReadEventRecord))
            broken = "an event record changed through a write and a read";
    }
    return broken;
}

std::string FeedDataLogFile(const uint8_t* data, size_t size)
{
    std::vector<DataLogRecord> records;
    std::string broken =
        ReadLogWindow(data, size, "DataLog2013_05.dat", kDataLogRecordSize, TDataLog::ReadRecords, records);
    for (size_t i = 0; broken.empty() && i < records.size(); ++i) {
        (void)FormatDateTime(records[i].Time);
        if (!RecordRoundTrips(records[i], WriteDataLogRecord, ReadDataLogRecord))
            broken = "a data record changed through a write and a read";
    }
    return broken;
}

} // namespace pellor::fuzz
