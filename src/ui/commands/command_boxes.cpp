/*
 * Small modal wrappers around QMessageBox that put the command texts on the buttons, plus a lookup
 * of a unit's display name in the equipment list.
 */
#include "ui/commands/command_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "equipment/equipment_list.h"
#include "platform/code_page.h"
#include "ui/commands/command_texts.h"

namespace pellor {

void ShowYesBox(QWidget* parent, const QString& title, const QString& text, const TCommandTexts& t)
{
    // The box lives on the stack; exec() runs its own event loop until a button or closing ends
    // it.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes, parent);
    // Every Yes box gets this object name, whatever its title and text.
    box.setObjectName(QStringLiteral("msgPasswordInvalid"));
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8(t.Yes));
    box.exec();
}

void ShowWarningBox(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool AskYesNoDefaultNo(QWidget* parent, const QString& title, const QString& text, const TCommandTexts& t)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // With No as both the default and the escape button, neither Enter nor Esc confirms; only an
    // explicit Yes returns true.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8(t.Yes));
    box.button(QMessageBox::No)->setText(QString::fromUtf8(t.No));
    return box.exec() == QMessageBox::Yes;
}

QString ListedUnitName(uint8_t address)
{
    // The first listed entry at the address wins. Its name is converted from GBK to UTF-8 before
    // it reaches Qt.
    for (int k = 0; k < EquipmentList.Count; ++k) {
        const EquipmentEntry& e = EquipmentList.Entries[k];
        if (e.Address == address)
            return QString::fromStdString(GbkToUtf8(EquipmentDisplayName(e.Name)));
    }
    return {};
}

} // namespace pellor
