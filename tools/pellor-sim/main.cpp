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

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int)
{
    stopRequested = 1;
}

// Counts SIGUSR1: the runner silences the --silent-on-signal units when the count grows.
volatile std::sig_atomic_t silenceRequests = 0;

void OnSilenceSignal(int)
{
    silenceRequests = silenceRequests + 1;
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
        struct sigaction sa
        {
        };
        sa.sa_handler = OnStopSignal;
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
        struct sigaction silence
        {
        };
        silence.sa_handler = OnSilenceSignal;
        sigaction(SIGUSR1, &silence, nullptr);
        std::signal(SIGPIPE, SIG_IGN);
        return RunSimulator(options, stopRequested, silenceRequests);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "pellor-sim: %s\n%s", e.what(), UsageText());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellor-sim: %s\n", e.what());
        return 1;
    }
}
