#include "ui/commands/test_time_keys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace pellor {

bool TestTimeKeyAllowed(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Paste) ||
        event.matches(QKeySequence::Cut))
        return true;
    const QString text = event.text();
    if (text.isEmpty())
        return true; // caret movement, Delete, modifiers: no character is typed
    const QChar c = text.at(0);
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    // Ctrl+C, Backspace, Ctrl+V and Ctrl+X as the characters they type.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QChar(3) || c == QChar(8) ||
           c == QChar(22) || c == QChar(24);
}

} // namespace pellor
