#pragma once
// The message boxes of the command windows, with button texts in the window's language.
#include <QString>

class QWidget;

namespace pellor {

struct TCommandTexts;

// A box with the one button "Yes" (the password prompt's rejection).
void ShowYesBox(QWidget* parent, const QString& title, const QString& text, const TCommandTexts& t);

// A warning with the one button "OK" (an invalid input).
void ShowWarningBox(QWidget* parent, const QString& title, const QString& text);

// A Yes/No question whose default is No; true when the operator chose Yes.
bool AskYesNoDefaultNo(QWidget* parent, const QString& title, const QString& text, const TCommandTexts& t);

// The name of the listed unit at an address as the tree shows it; empty when none is listed there.
QString ListedUnitName(uint8_t address);

} // namespace pellor
