/*
 * Works out the folder for the settings file and the Record and Backup folders. The order is:
 * PELLOR5000_HOME as given, then the executable's folder when it is writable, then a per-user data
 * folder that CreateOwnFolder is asked to make. RecordDir, BackupDir and SettingsPath each call
 * AppFolder again, so each call reads the environment anew and each may throw when no home is
 * usable.
 */
#include "platform/app_folder.h"

#include "platform/private_files.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace pellor {

namespace {

std::string WithSlash(std::string path)
{
    // An empty path stays empty rather than turning into "/".
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return path;
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give the empty text, and every caller treats the two
    // alike.
    return value ? std::string(value) : std::string();
}

// The user's home from the account database, for a service started without HOME.
std::string AccountHome()
{
    // Any failure of the lookup, including an entry whose strings do not fit the buffer, gives the
    // empty text.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
}

bool UsableBase(const std::string& path)
{
    // Relative values are invalid for XDG variables and HOME alike.
    std::error_code ec;
    // The error code keeps is_directory from throwing; a failed check counts as no directory.
    return !path.empty() && path.front() == '/' && path != "/" && std::filesystem::is_directory(path, ec);
}

std::string DataHomeFolder()
{
    std::string base = Env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored like an unset one. An absolute one is not checked for
    // existence here, unlike HOME.
    if (base.empty() || base.front() != '/') {
        std::string home = Env("HOME");
        if (!UsableBase(home))
            home = AccountHome();
        // A shared folder such as /tmp is no stand-in: another user could prepare it first.
        if (!UsableBase(home))
            throw std::runtime_error(
                "No usable home folder for the settings and logs: set HOME, XDG_DATA_HOME or PELLOR5000_HOME");
        // With HOME=/home/u this gives /home/u/.local/share, and the folder becomes
        // /home/u/.local/share/pellor5000/.
        base = WithSlash(home) + ".local/share";
    }
    const std::string folder = WithSlash(base) + "pellor5000/";
    CreateOwnFolder(folder);
    return folder;
}

}  // namespace

std::string ExecutablePath()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string AppFolder()
{
    const std::string home = Env("PELLOR5000_HOME");
    // The override is used as it stands: it is not made absolute, checked or created.
    if (!home.empty())
        return WithSlash(home);
    const std::string exe = ExecutablePath();
    if (!exe.empty()) {
        const std::string folder = WithSlash(std::filesystem::path(exe).parent_path().string());
        if (access(folder.c_str(), W_OK) == 0)
            return folder;
    }
    // This is the only path that can throw std::runtime_error.
    return DataHomeFolder();
}

std::string RecordDir()
{
    return AppFolder() + "Record/";
}

std::string BackupDir()
{
    return AppFolder() + "Backup/";
}

std::string SettingsPath()
{
    return AppFolder() + "UserParaIni.ini";
}

}  // namespace pellor
