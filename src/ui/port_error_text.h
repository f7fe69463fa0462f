#pragma once
// The text of a port error box: the fixed message, then on a second line the device the open
// tried and the system's reason when the error carries them.
#include <QString>
#include <exception>

namespace pellor {

QString PortErrorText(const QString& fixedText, const std::exception& error);

}  // namespace pellor
