#pragma once
// What the main window needs of the serial port's owner: its state, the two port commands and
// the engine's diagnostic values, of which the main window keeps entries 0, 10 and 16, and the
// device the port holds.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/port_device.h"
#include "engine/search_hooks.h"

namespace pellor {

class TPortAccess
{
public:
    virtual ~TPortAccess() = default;
    virtual bool IsCommOpen() const = 0;
    // Throws when the port cannot be opened; the message tells why.
    virtual void OpenCommPort() = 0;
    virtual void CloseCommPort() = 0;
    // Seconds until the port, lost without the operator closing it, is tried again; -1 when
    // nothing is being retried.
    virtual int32_t ReconnectSeconds() const { return -1; }
    // The engine's DebugVars (20 entries), or null when there is no engine.
    virtual int32_t* DebugVars() { return nullptr; }
    // Makes the search window the engine's (null: no search window).
    virtual void SetSearchHooks(TSearchHooks*) {}
    // The device the port has open, or keeps to while it is being reopened; nullopt when the
    // port is closed and nothing is being reopened, or there is no engine.
    virtual std::optional<TPortDevice> PortDevice() const { return std::nullopt; }
};

}  // namespace pellor

namespace pellor {

// Whether there is a port owner and its port is open.
inline bool PortIsOpen(const TPortAccess* port)
{
    return port != nullptr && port->IsCommOpen();
}

// The device the open port holds (a link followed to where it led at the open); empty when the
// port is closed or the device is not known.
inline std::string OpenDeviceOf(const TPortAccess* port)
{
    if (!PortIsOpen(port))
        return std::string();
    const std::optional<TPortDevice> device = port->PortDevice();
    return device ? device->Opened : std::string();
}

}  // namespace pellor
