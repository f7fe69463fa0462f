/*
 * Adds a comms error's detail on a second line to a fixed port message. Any other exception, or a
 * comms error with empty detail, gives the fixed text alone.
 */
#include "ui/port_error_text.h"

#include "comm/comms_error.h"

namespace pellor {

QString PortErrorText(const QString& fixedText, const std::exception& error)
{
    const auto* comms = dynamic_cast<const ECommsError*>(&error);
    if (comms == nullptr || comms->Detail().empty())
        return fixedText;
    return fixedText + QLatin1Char('\n') + QString::fromStdString(comms->Detail());
}

}  // namespace pellor
