#pragma once
// Bodies of the serial port's two worker threads. Both end when the session's close signal
// fires, or after a failure they report as a hang-up request.
#include "comm/port_session.h"

namespace pellor {

// Reads the line in chunks delimited by silence and reports line events.
void RunReadThread(TPortSession& session);

// Writes the queued blocks one after another, each completely.
void RunWriteThread(TPortSession& session);

}  // namespace pellor
