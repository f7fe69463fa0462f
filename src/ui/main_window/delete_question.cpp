/*
 * Builds and asks the question shown before a unit is removed from the equipment tree.
 * DeleteQuestionUnit names the unit, DeleteQuestionText puts that name into the sentence, and
 * AskDeleteUnit shows the sentence in a modal box.
 */
#include "ui/main_window/delete_question.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/common/pick_text.h"

namespace pellor {

QString DeleteQuestionUnit(const QString& name, uint8_t address)
{
    // The dialogs pad names with carriage returns; they are no part of what the operator reads.
    QString shown = name;
    // Only trailing carriage returns are removed, so a name ending in two of them shows without
    // either.
    while (shown.endsWith(QLatin1Char('\r')))
        shown.chop(1);
    // The address is inserted as a decimal number.
    return PickText({"\"%1\" (address %2)", "“%1”(地址 %2)"}).arg(shown).arg(address);
}

QString DeleteQuestionText(const QString& unit)
{
    return PickText({"Delete %1 from the equipment tree?", "确定要从设备树中删除%1吗?"}).arg(unit);
}

bool AskDeleteUnit(QWidget* parent, const QString& unit)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), DeleteQuestionText(unit),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("DeleteQuestion"));
    // With No as the default, pressing Enter keeps the unit.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace pellor
