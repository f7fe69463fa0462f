#pragma once
// The equipment file "TreeNode.dat": 42-byte records (node index byte, address, 40-byte name)
// with no header, record i holding entry i.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"

namespace pellor {

constexpr int kEquipmentRecordSize = 42;
inline constexpr const char* kEquipmentFileName = "TreeNode.dat";

using EquipmentRecordBytes = std::array<uint8_t, kEquipmentRecordSize>;

// The file keeps only the low byte of the node index; readers recompute it.
EquipmentRecordBytes EncodeEquipmentEntry(const EquipmentEntry& entry);
EquipmentEntry DecodeEquipmentEntry(const EquipmentRecordBytes& bytes);

// What a load of the equipment file met.
struct TEquipmentFileReport
{
    std::string Error;                  // why the file could not be read at all
    std::vector<std::string> Skipped;   // one line per kind of record left out, and why
};

// Reads <recordDir>/TreeNode.dat (created empty when missing) into the list, then rebuilds the
// tree state. A unit is listed only from a whole record among the first 252 whose address is
// 1 to 252 and not listed before; the others are left out and named in report->Skipped, the
// file itself stays as it is. Returns false, leaving list and selection as they were, when
// the file cannot be created or read or is no regular file (report->Error says which); the
// tree is then not rebuilt.
bool LoadEquipmentFile(TEquipmentList& list, TEquipmentSelection& sel,
                       const std::filesystem::path& recordDir, TEquipmentFileReport* report = nullptr);

// Rewrites <recordDir>/TreeNode.dat with the list's entries. The new contents go to a temporary
// file that is flushed to disk and then renamed over the old one, so a crash leaves either the
// old or the new file whole. Throws std::runtime_error on failure; the list is not touched.
void SaveEquipmentFile(const TEquipmentList& list, const std::filesystem::path& recordDir);

}  // namespace pellor
