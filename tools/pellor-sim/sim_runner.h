#pragma once
// Puts the simulator together from its options and serves the line until told to stop.
#include "sim_options.h"

#include <csignal>

namespace pellor::sim {

// Requests from signal handlers; the runner clears dropLine and restoreLine when it acts on them.
struct SimSignals
{
    volatile std::sig_atomic_t stop = 0;
    volatile std::sig_atomic_t dropLine = 0;
    volatile std::sig_atomic_t restoreLine = 0;
};

// Prints the pseudo-terminal's path on stdout (again after each return of a dropped line), then
// answers requests until stop becomes non-zero. Returns the process exit code; throws
// std::exception on setup failures.
int RunSimulator(const SimOptions& options, SimSignals& signals);

} // namespace pellor::sim
