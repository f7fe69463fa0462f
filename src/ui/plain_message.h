#pragma once
// The plain message box of the validation messages: the program's title, the text, an OK button.
#include <QString>
#include <functional>

class QWidget;

namespace pellor {

// Where a window's messages go; tests put a recorder in place of the box.
using MessageSink = std::function<void(const QString&)>;

void ShowPlainMessage(QWidget* parent, const QString& text);

} // namespace pellor
