#pragma once
// The question before a unit leaves the equipment tree, in the current language, No by default.
#include <QString>
#include <cstdint>

class QWidget;

namespace pellor {

// The unit as the question names it: its name and its bus address.
QString DeleteQuestionUnit(const QString& name, uint8_t address);
QString DeleteQuestionText(const QString& unit);
// Shows the question; true when the operator answers Yes.
bool AskDeleteUnit(QWidget* parent, const QString& unit);

}  // namespace pellor
