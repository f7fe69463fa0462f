#pragma once
// Which key presses the battery test's time box lets through: digits, backspace, and copy,
// paste and cut. Moving the caret and the focus is not typing, so those keys pass as well.
class QKeyEvent;

namespace pellor {

bool TestTimeKeyAllowed(const QKeyEvent& event);

} // namespace pellor
