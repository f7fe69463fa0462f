#pragma once
// Puts the simulator together from its options and serves the line until told to stop.
#include "sim_options.h"

#include <csignal>

namespace pellor::sim {

// Prints the pseudo-terminal's path on stdout, then answers requests until stop becomes
// non-zero. Each time silenceSignals grows, the --silent-on-signal units fall silent and a line
// "silent A" per unit goes to stdout once they are. Returns the process exit code; throws
// std::exception on setup failures.
int RunSimulator(const SimOptions& options, const volatile std::sig_atomic_t& stop,
                 const volatile std::sig_atomic_t& silenceSignals);

} // namespace pellor::sim
