#pragma once
// File and folder operations the log stores and the equipment file need. None throws for the
// ordinary failures (missing file, no permission, name taken): they report false or nullopt.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellor {

// Creates the folder and its missing parents, each 0755 whatever the umask. True when the
// folder exists afterwards.
bool CreateFolder(const std::string& path);

bool FileExists(const std::string& path);     // a regular file (through links)
bool FolderExists(const std::string& path);   // a folder (through links)

// Copies a regular file. With failIfExists an existing target is left alone and the copy fails.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);

// Deletes a file (not a folder). False when nothing was deleted.
bool DeleteFile(const std::string& path);

// The names (without folder) of the regular files in folder whose names end in ".dat" in any
// letter case, sorted by name. Empty when the folder cannot be read.
std::vector<std::string> ListDatFiles(const std::string& folder);

// Size of a regular file in bytes.
std::optional<uint64_t> FileSize(const std::string& path);

}  // namespace pellor
