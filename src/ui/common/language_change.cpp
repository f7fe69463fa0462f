#include "ui/common/language_change.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace pellor {

void AnnounceLanguageChange()
{
    // A widget passes the event on to its children, windows among them, so only the windows
    // without a parent are sent it; sent, not posted, so every text is set before this returns.
    QEvent event(QEvent::LanguageChange);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->parentWidget() == nullptr && window->windowType() != Qt::Desktop)
            QCoreApplication::sendEvent(window, &event);
    }
}

bool LanguageSwitched(const QEvent* event, TLanguage& shown)
{
    if (event->type() != QEvent::LanguageChange || CurrentLanguage() == shown)
        return false;
    shown = CurrentLanguage();
    return true;
}

}  // namespace pellor
