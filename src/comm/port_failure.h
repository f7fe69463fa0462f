#pragma once
// The second line of a port error: which Linux device the open tried and why the system said no,
// with a hint where the usual cause is known.
#include <cstdint>
#include <string>

namespace pellor {

// "<device>: <reason>" for an errno value of a failed open or ioctl.
std::string PortFailureDetail(const std::string& device, int error);
// The reason when another program or component already holds the line.
std::string PortBusyDetail(const std::string& device);
// The reason when the device opens but is no terminal.
std::string NotTerminalDetail(const std::string& device);
// The reason when the driver refuses the line settings, the baud rate first among them.
std::string LineSettingsDetail(const std::string& device, int32_t baudRate, int error);

}  // namespace pellor
