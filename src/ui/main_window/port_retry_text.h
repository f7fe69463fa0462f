#pragma once
// Status panel 1 while a port that went away is being reopened on its own.
#include <QString>
#include <cstdint>

namespace pellor {

// "Retrying COM1 in 4 s" in the current language.
QString PortRetryText(const QString& comName, int32_t seconds);

} // namespace pellor
