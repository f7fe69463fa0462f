/*
 * Follows a COM name through ComDevicePath to a device path, then reports where a link there leads
 * and whether the path exists and the effective user may both read and write it.
 */
#include "platform/com_device.h"

#include "platform/app_folder.h"
#include "platform/com_name.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pellor {

TComDevice InspectComDevice(const std::string& comName, const std::string& appFolder)
{
    const std::optional<std::string> path = ComDevicePath(comName, appFolder);
    // Both a number outside 1..256 (nullopt) and a name with no device (empty) give NoDevice with
    // an empty Path.
    if (!path || path->empty())
        return TComDevice{};
    return InspectDevicePath(*path);
}

TComDevice InspectDevicePath(const std::string& path)
{
    TComDevice device;
    if (path.empty())
        return device;
    device.Path = path;

    std::error_code ec;
    // A link that leads nowhere still gets its Target; the stat below then reports it Missing.
    if (std::filesystem::is_symlink(device.Path, ec))
        device.Target = std::filesystem::read_symlink(device.Path, ec).string();

    struct stat st
    {
    };
    if (::stat(device.Path.c_str(), &st) != 0) {
        // stat follows links, and every error other than EACCES, such as ENOENT, counts as
        // Missing.
        device.Access = errno == EACCES ? TDeviceAccess::NoPermission : TDeviceAccess::Missing;
        return device;
    }
    // The effective ids decide, as they do when the port is opened.
    const bool allowed = ::faccessat(AT_FDCWD, device.Path.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
    device.Access = allowed ? TDeviceAccess::Present : TDeviceAccess::NoPermission;
    return device;
}

TComDevice InspectComDevice(const std::string& comName)
{
    return InspectComDevice(comName, AppFolder());
}

} // namespace pellor
