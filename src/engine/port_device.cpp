/*
 * Picks the device path a port opens for a COM name, keeping an earlier link choice while
 * reopening, and finds where a path currently leads.
 */
#include "engine/port_device.h"

#include "platform/com_name.h"

#include <filesystem>
#include <system_error>

namespace pellor {

std::optional<TPortDevice> ChoosePortDevice(const std::string& comName, const TPortDevice* previous)
{
    // Returns the previous choice whole, Opened included, even when ComDevicePath would now map
    // the name elsewhere.
    if (previous != nullptr && previous->ThroughLink && previous->ComName == comName)
        return *previous;
    const std::optional<std::string> path = ComDevicePath(comName);
    if (!path)
        return std::nullopt;
    TPortDevice device;
    device.ComName = comName;
    device.Path = *path;
    // An empty path means no device, and it never counts as a link, even if ComLinkPath is empty
    // too.
    device.ThroughLink = !path->empty() && *path == ComLinkPath(comName);
    return device;
}

std::string ResolvedDevice(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    // canonical fails when the target is missing; the unresolved path is then returned.
    return ec ? path : resolved.string();
}

} // namespace pellor
