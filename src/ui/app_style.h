#pragma once
// The program's look: one font family for both languages, a calm light palette, and the
// style rules that give colour to states and nothing else.
class QApplication;

namespace pellor {

void ApplyAppStyle(QApplication& app);

}  // namespace pellor
