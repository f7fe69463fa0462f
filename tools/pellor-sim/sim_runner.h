#pragma once
// Puts the simulator together from its options and serves the line until told to stop.
#include "sim_options.h"

#include <csignal>

namespace pellor::sim {

// Prints the pseudo-terminal's path on stdout, then answers requests until stop becomes
// non-zero. Returns the process exit code; throws std::exception on setup failures.
int RunSimulator(const SimOptions& options, const volatile std::sig_atomic_t& stop);

} // namespace pellor::sim
