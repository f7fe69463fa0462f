#include "ui/escape_close.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace pellor {

void CloseOnEscape(QWidget* window)
{
    // A window shortcut: an open drop-down list or menu takes its Escape first, as it should.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setObjectName(QStringLiteral("scEscapeClose"));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

} // namespace pellor
