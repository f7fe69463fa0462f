#pragma once
// Which Linux device a COM name opens, and whether this user can open it: the hint the software
// parameter dialog shows below its port list.
#include <string>

namespace pellor {

enum class TDeviceAccess {
    Present,      // exists, and this user may read and write it
    Missing,      // nothing at the path (or a link that leads nowhere)
    NoPermission, // exists, but this user may not read and write it
    NoDevice,     // the name maps to no device at all
};

struct TComDevice
{
    std::string Path;   // what the port opens; empty for NoDevice
    std::string Target; // where a dev/COMk link leads; empty when Path is no link
    TDeviceAccess Access = TDeviceAccess::NoDevice;
};

TComDevice InspectComDevice(const std::string& comName, const std::string& appFolder);
TComDevice InspectComDevice(const std::string& comName); // in the program's app folder
// The same for a device path already chosen (the one an open port holds or keeps to).
TComDevice InspectDevicePath(const std::string& path);

} // namespace pellor
