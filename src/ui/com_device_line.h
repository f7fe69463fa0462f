#pragma once
// The line below the software parameter dialog's port list: the device a COM name opens and
// whether this user can use it, in the current language.
#include "platform/com_device.h"
#include "state/language.h"

#include <QString>
#include <cstdint>
#include <string>

namespace pellor {

// portOpen: the device is the one the monitor's port has open, which is said instead of its
// presence.
QString ComDeviceLine(const std::string& comName, const TComDevice& device, TLanguage language, bool portOpen = false);

} // namespace pellor
