/*
 * Shows a modal message box with no icon, the application's display name as its title and a single
 * OK button.
 */
#include "ui/plain_message.h"

#include <QApplication>
#include <QMessageBox>

namespace pellor {

void ShowPlainMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

} // namespace pellor
