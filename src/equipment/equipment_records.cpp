/*
 * Sorts the records of an equipment file into those that become units and the damage that was left
 * out. The scan reads the address byte of each whole record in the usable bytes and keeps the
 * first record for each address in range. Out-of-range and repeated addresses are gathered by
 * kind, and RecordList turns each kind into one line. The file size then adds a line for bytes
 * past the full list or for a cut last record.
 */
#include "equipment/equipment_records.h"

#include "equipment/equipment_file.h"

#include <algorithm>
#include <array>

namespace pellor {

namespace {

// The address is each record's second byte.
constexpr int kAddressOffset = 1;
constexpr int kHighestUnitAddress = 252;
// A line names this many records; the rest are counted.
constexpr size_t kNamedRecords = 5;

struct TLeftOut
{
    int Record;   // 1-based, as a person counts them
    int Address;
};

// Names the first five records in file order and counts the rest: seven records give five named
// ones followed by " and 2 more".
std::string RecordList(const std::vector<TLeftOut>& records)
{
    std::string text;
    for (size_t i = 0; i < records.size() && i < kNamedRecords; ++i) {
        if (i > 0)
            text += ", ";
        text += "record " + std::to_string(records[i].Record) + " (address " + std::to_string(records[i].Address) + ")";
    }
    if (records.size() > kNamedRecords)
        text += " and " + std::to_string(records.size() - kNamedRecords) + " more";
    return text;
}

}  // namespace

TEquipmentRecordCheck CheckEquipmentRecords(const std::vector<uint8_t>& bytes, uint64_t fileSize)
{
    TEquipmentRecordCheck check;
    constexpr uint64_t kFullSize = uint64_t{kMaxEquipment} * kEquipmentRecordSize;
    // Bytes past the full list are never read, and the integer division below drops a trailing
    // partial record.
    const size_t usable = std::min<size_t>(bytes.size(), kFullSize);
    const int whole = static_cast<int>(usable / kEquipmentRecordSize);

    // Indexed by the address byte itself, so all 256 values fit, though only in-range addresses
    // are ever marked.
    std::array<bool, 256> listed{};
    std::vector<TLeftOut> outside, repeated;
    for (int i = 0; i < whole; ++i) {
        const int address = bytes[static_cast<size_t>(i) * kEquipmentRecordSize + kAddressOffset];
        if (address < 1 || address > kHighestUnitAddress)
            outside.push_back({i + 1, address});
        else if (listed[static_cast<size_t>(address)])
            repeated.push_back({i + 1, address});
        else {
            listed[static_cast<size_t>(address)] = true;
            check.Listed.push_back(i);
        }
    }

    if (!outside.empty())
        check.Skipped.push_back("records with an address outside 1 to 252 were left out: " + RecordList(outside));
    if (!repeated.empty())
        check.Skipped.push_back("records repeating an address listed before were left out: " + RecordList(repeated));
    // At most one size line is written: a file that is too long is not also reported as cut short.
    if (fileSize > kFullSize)
        check.Skipped.push_back("the " + std::to_string(fileSize - kFullSize) +
                                " bytes after the 252nd record were left out: a list holds at most 252 units");
    else if (fileSize % kEquipmentRecordSize != 0)
        check.Skipped.push_back("the last record is cut short (" + std::to_string(fileSize % kEquipmentRecordSize) +
                                " of " + std::to_string(kEquipmentRecordSize) + " bytes) and was left out");
    return check;
}

}  // namespace pellor
