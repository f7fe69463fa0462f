#pragma once
// Feeds one fuzz input as the contents of one of the program's files to the program's own
// reader, and checks what must hold for any file. Shared by the libFuzzer targets and the
// corpus replay test. The files live in a private temporary app folder made on first use.
//
//   settings: the input is UserParaIni.ini; it is loaded, saved and loaded again.
//   equipment: the input is Record/TreeNode.dat; it is loaded, saved and loaded again.
//   event log, data log: byte 0 and 1 choose the first record and how many to read (255: all),
//     the rest is the log file; the records read are shown as the viewers show them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace pellor::fuzz {

// Empty when every property held, else what broke.
std::string FeedSettingsFile(const uint8_t* data, size_t size);
std::string FeedEquipmentFile(const uint8_t* data, size_t size);
std::string FeedEventLogFile(const uint8_t* data, size_t size);
std::string FeedDataLogFile(const uint8_t* data, size_t size);

} // namespace pellor::fuzz
