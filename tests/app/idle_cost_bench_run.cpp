// The idle-cost benchmark run for real with a fixed warm-up: the window it measures must open only
// after the warm-up, or start-up work is reported as idle cost.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "engine/child_process.h"

namespace pellor {
namespace {

using namespace std::chrono_literals;

TEST(IdleCostBench, FixedWarmupWaitsBeforeTheWindowOpens)
{
    const int warmup = 4;
    const auto started = std::chrono::steady_clock::now();
    test::ChildProcess bench({PELLOR_IDLE_COST_BENCH_PATH, "--warmup", std::to_string(warmup), "--seconds", "1",
                              "--units", "1"});
    std::string summary;
    for (int i = 0; i < 10 && summary.empty(); ++i) {
        const std::optional<std::string> line = bench.ReadLine(60s);
        if (!line)
            break;
        if (line->find("page ") != std::string::npos && line->find(" window after ") != std::string::npos)
            summary = *line;
    }
    const std::optional<int> status = bench.WaitForExit(30s);
    const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_FALSE(summary.empty()) << "no summary line";
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);

    const std::size_t after = summary.find(" after ");
    ASSERT_NE(after, std::string::npos) << summary;
    const double measuredWarmup = std::stod(summary.substr(after + 7));
    EXPECT_GE(measuredWarmup, warmup) << summary;
    EXPECT_GE(ran, warmup + 1) << "the whole run was shorter than warm-up and window";
}

}  // namespace
}  // namespace pellor
