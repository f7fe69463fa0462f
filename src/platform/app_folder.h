#pragma once
// Where the program keeps its settings file and its Record and Backup folders.
// Every path returned here ends with '/'.
#include <string>

namespace pellor {

// Full path of the running executable; empty when it cannot be found.
std::string ExecutablePath();

// The folder named by PELLOR5000_HOME when that is set and not empty; otherwise the executable's
// folder when it is writable; otherwise $XDG_DATA_HOME/pellor5000 (~/.local/share/pellor5000,
// the account's home when HOME is unset), which is created when missing. Throws
// std::runtime_error saying so when there is no usable home folder.
std::string AppFolder();

std::string RecordDir();      // AppFolder() + "Record/"
std::string BackupDir();      // AppFolder() + "Backup/"
std::string SettingsPath();   // AppFolder() + "UserParaIni.ini"

}  // namespace pellor
