#pragma once
// What a termination signal does, whatever the program is showing: every modal box is closed
// so its own event loop returns, the main window stops as after a confirmed exit (settings
// saved, port closed), and every running event loop ends.
class QWidget;

namespace pellor {

class TFrmMain;

// Closes the modal boxes that are open, innermost first. A box that refuses to close is left,
// but no loop keeps waiting for it: the caller ends the loops next.
void CloseModalBoxes();

// The whole stop; after it, the caller must not start the main loop any more.
void StopOnTerminationSignal(TFrmMain& frmMain);

} // namespace pellor
