/*
 * Formats the port-retry message with the port name and the seconds left.
 */
#include "ui/main_window/port_retry_text.h"

#include "ui/message_texts.h"

namespace pellor {

QString PortRetryText(const QString& comName, int32_t seconds)
{
    return MessageTexts[kMsgPortRetrying].arg(comName).arg(seconds);
}

} // namespace pellor
