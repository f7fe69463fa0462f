#pragma once
// From the port name the user knows ("COM3") to the serial device to open.
#include <optional>
#include <string>

namespace pellor {

// Characters 4 and 5 of the name (counting from 1; only those present) read as a decimal number;
// 0 when they are not one. "COM3" gives 3, "COM12" 12, "COM100" 10, "COM1X" 0.
int ComPortNumber(const std::string& comName);

// The device to open for comName:
// - nullopt when ComPortNumber is 0 or above 256: the port stays closed and nothing is reported;
// - appFolder + "dev/" + comName when that exists (a link made by the user, the demo or a test);
// - for "COM<k>": k 1..32 /dev/ttyS0..31, 33..64 /dev/ttyUSB0..31, 65..96 /dev/ttyACM0..31;
// - otherwise the empty text: no device has that name, and opening must fail with a message.
std::optional<std::string> ComDevicePath(const std::string& comName, const std::string& appFolder);

// The same with the program's app folder.
std::optional<std::string> ComDevicePath(const std::string& comName);

// appFolder + "dev/" + comName, whether or not it exists: the path ComDevicePath gives when the
// link is there. Empty when ComPortNumber is 0 or above 256, or the name holds a slash.
std::string ComLinkPath(const std::string& comName, const std::string& appFolder);
std::string ComLinkPath(const std::string& comName);

}  // namespace pellor
