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
    // Counts SIGRTMIN: each time it grows, the --silent-on-signal units fall silent.
    volatile std::sig_atomic_t silence = 0;
    // Counts SIGRTMIN+1: each time it grows, the --silent-on-signal units answer again.
    volatile std::sig_atomic_t speak = 0;
};

// Prints the pseudo-terminal's path on stdout (again after each return of a dropped line), then
// answers requests until stop becomes non-zero. When silence grows, the --silent-on-signal units
// fall silent and a line "silent A" per unit goes to stdout once they are; when speak grows they
// answer again and a line "speaking A" per unit follows. Returns the process
// exit code; throws std::exception on setup failures.
int RunSimulator(const SimOptions& options, SimSignals& signals);

} // namespace pellor::sim
