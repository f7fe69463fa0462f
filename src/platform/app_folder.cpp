#include "platform/app_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace pellor {

namespace {

std::string WithSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return path;
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string DataHomeFolder()
{
    std::string base = Env("XDG_DATA_HOME");
    // Relative values are invalid for XDG variables and must be ignored.
    if (base.empty() || base.front() != '/') {
        const std::string home = Env("HOME");
        base = WithSlash(home.empty() ? std::string("/tmp") : home) + ".local/share";
    }
    const std::string folder = WithSlash(base) + "pellor5000/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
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
    if (!home.empty())
        return WithSlash(home);
    const std::string exe = ExecutablePath();
    if (!exe.empty()) {
        const std::string folder = WithSlash(std::filesystem::path(exe).parent_path().string());
        if (access(folder.c_str(), W_OK) == 0)
            return folder;
    }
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
