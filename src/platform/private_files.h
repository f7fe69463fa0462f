#pragma once
// How the program creates and opens its own files and folders: never through a symbolic link
// at the last path component (a planted link must not redirect a write), and with fixed modes,
// folders 0755 and files 0644, whatever the process's umask.
#include <string>
#include <sys/types.h>

namespace pellor {

constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;

// open() with O_NOFOLLOW and O_CLOEXEC added, retried on EINTR. With O_CREAT a file that did
// not exist is created with kFileMode exactly. -1 with errno on failure; ELOOP means the name
// is a symbolic link.
int OpenOwnFile(const std::string& path, int flags);

// Creates the folder and its missing parents, each with kFolderMode exactly. True when the
// folder exists afterwards.
bool CreateOwnFolder(const std::string& path);

} // namespace pellor
