#pragma once
// Escape closes a window that is not a dialog (the user settings view, the event log viewer, the
// trace console) as it closes a dialog, while any of its controls has the focus.
class QWidget;

namespace pellor {

void CloseOnEscape(QWidget* window);

} // namespace pellor
