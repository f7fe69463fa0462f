#pragma once
// Lifts the calling thread's scheduling priority so the serial port's silence-based framing is
// measured close to the line. Where the process may not, the thread carries on unchanged.
namespace pellor {

enum class TThreadRole { Receive, Transmit };

void RaiseThreadPriority(TThreadRole role);

}  // namespace pellor
