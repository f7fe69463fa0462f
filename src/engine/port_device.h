#pragma once
// The device the port opens for its COM name, and the one it keeps to while it is reopened
// after a loss: a port opened through its dev/COMk link is reopened only through that link, so
// a link briefly missing (a bridge restarting) never lets the default mapping open another
// device in its place.
#include <optional>
#include <string>

namespace pellor {

struct TPortDevice
{
    std::string ComName;   // the settings' name the device was chosen for
    std::string Path;      // what the port opens: the dev/COMk link or a device
    bool ThroughLink = false;
    std::string Opened;    // where Path led when the port last opened (Path itself when no link)
};

// The device to open for comName, as ComDevicePath chooses it (an empty Path: no device has the
// name, and opening must fail with a message); nullopt for a name that opens no port, which
// stays closed without a word. When reopening the port that `previous` was opened for through
// its link: that link, whether or not it exists now.
std::optional<TPortDevice> ChoosePortDevice(const std::string& comName, const TPortDevice* previous);

// Where path leads now (the link followed to its end), or path itself when it leads nowhere.
std::string ResolvedDevice(const std::string& path);

} // namespace pellor
