// pellor-sim: UPS units on a simulated serial bus, reachable through a pseudo-terminal.
#include "sim_options.h"
#include "sim_runner.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Flags set by OnSignal and passed to RunSimulator.
pellor::sim::SimSignals requests;

// SIGUSR1 drops the line and SIGUSR2 restores it. The first two real-time signals add to the
// silence and speak counters. SIGINT and SIGTERM ask to stop.
void OnSignal(int number)
{
    if (number == SIGUSR1)
        requests.dropLine = 1;
    else if (number == SIGUSR2)
        requests.restoreLine = 1;
    else if (number == SIGRTMIN)
        requests.silence = requests.silence + 1;
    else if (number == SIGRTMIN + 1)
        requests.speak = requests.speak + 1;
    else
        requests.stop = 1;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace pellor::sim;
    try {
        const SimOptions options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.Help) {
            std::fputs(UsageText(), stdout);
            return 0;
        }
        // Value-initialised, so the flags are zero and the mask is empty.
        struct sigaction sa
        {
        };
        sa.sa_handler = OnSignal;
        for (int number : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGRTMIN, SIGRTMIN + 1})
            sigaction(number, &sa, nullptr);
        // With SIGPIPE ignored, a write to a closed peer fails with an error instead of ending the
        // process.
        std::signal(SIGPIPE, SIG_IGN);
        return RunSimulator(options, requests);
    } catch (const std::invalid_argument& e) {
        // Bad options print the message and the usage and exit with 2. Other errors exit with 1.
        std::fprintf(stderr, "pellor-sim: %s\n%s", e.what(), UsageText());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellor-sim: %s\n", e.what());
        return 1;
    }
}
