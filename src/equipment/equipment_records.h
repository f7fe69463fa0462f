#pragma once
// Which records of an equipment file make the list: a damaged file (cut short, too long,
// random bytes, a bad or repeated address) still gives the units it names properly, and what
// was left out is said, one line per kind of damage.
#include <cstdint>
#include <string>
#include <vector>

namespace pellor {

struct TEquipmentRecordCheck
{
    std::vector<int> Listed;            // indexes of the records that become units, in file order
    std::vector<std::string> Skipped;   // one line per kind of record left out
};

// bytes: the file's first bytes, at most 252 records' worth; fileSize: the whole file's size.
// A unit comes from a whole record among the first 252 whose address is 1 to 252 (0 is the
// broadcast address, 253 to 255 no unit's) and was not listed before.
TEquipmentRecordCheck CheckEquipmentRecords(const std::vector<uint8_t>& bytes, uint64_t fileSize);

}  // namespace pellor
