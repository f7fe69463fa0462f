#pragma once
// The monitor without a window: the single-instance test for its app folder, the start steps,
// the communication host, then the event loop until SIGTERM or SIGINT. Everything it has to
// say goes to the error stream (the journal of a service).
namespace pellor {

// Returns the process exit code: 0 after a signal stop, 1 when it could not start.
int RunHeadless(int argc, char** argv);

}  // namespace pellor
