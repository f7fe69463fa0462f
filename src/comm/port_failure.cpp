/*
 * Builds the detail strings that ECommsError carries as its second line, joining the device path
 * with the system's reason for the refusal.
 */
#include "comm/port_failure.h"

#include <cerrno>
#include <cstring>

namespace pellor {

std::string PortFailureDetail(const std::string& device, int error)
{
    std::string text = device + ": " + std::strerror(error);
    // Permission errors and a missing device get a hint; EACCES on /dev/ttyUSB0, for example, adds
    // the dialout question, while other errno values get the plain reason.
    if (error == EACCES || error == EPERM)
        text += " \u2014 is the user in the dialout group?";
    else if (error == ENOENT || error == ENXIO || error == ENODEV)
        text += " \u2014 is the adapter plugged in?";
    return text;
}

std::string PortBusyDetail(const std::string& device)
{
    return device + ": in use by another program";
}

std::string NotTerminalDetail(const std::string& device)
{
    return device + ": not a serial device";
}

std::string LineSettingsDetail(const std::string& device, int32_t baudRate, int error)
{
    return device + ": baud rate " + std::to_string(baudRate) + " refused by the driver (" + std::strerror(error) +
           ")";
}

}  // namespace pellor
