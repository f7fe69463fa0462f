// The simulator's options for line time: the baud rate, the turnaround and timed mode changes.
#include "sim_options.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace pellor::sim {
namespace {

TEST(SimOptions, LineTimeIsOffUnlessAsked)
{
    // With no arguments, every line-time option keeps its zero or empty default.
    const SimOptions o = ParseOptions({});
    EXPECT_EQ(o.Baud, 0);
    EXPECT_EQ(o.TurnaroundMs, 0);
    EXPECT_TRUE(o.Modes.empty());
}

TEST(SimOptions, BaudTurnaroundAndTimedModes)
{
    // Each --mode is address:mode with an optional seconds field, and the entries come back in the
    // order given; for example, 3:5:2.5 puts unit 3 in battery mode at 2.5 s.
    const SimOptions o = ParseOptions({"--baud", "9600", "--turnaround-ms", "15", "--mode", "3:5:2.5", "--mode",
                                       "3:4:7", "--mode", "4:1"});
    EXPECT_EQ(o.Baud, 9600);
    EXPECT_EQ(o.TurnaroundMs, 15);
    ASSERT_EQ(o.Modes.size(), 3u);
    EXPECT_EQ(o.Modes[0].Address, 3);
    EXPECT_EQ(o.Modes[0].Mode, UnitMode::Battery);
    EXPECT_DOUBLE_EQ(o.Modes[0].At, 2.5);
    EXPECT_EQ(o.Modes[1].Mode, UnitMode::Online);
    EXPECT_DOUBLE_EQ(o.Modes[1].At, 7);
    EXPECT_EQ(o.Modes[2].Mode, UnitMode::Standby);
    EXPECT_DOUBLE_EQ(o.Modes[2].At, 0) << "without a time the unit starts in the mode";
}

TEST(SimOptions, BadLineTimeValuesAreRefused)
{
    // Each case is refused for one reason: a zero or non-numeric rate, a missing value, a negative
    // turnaround, a non-numeric time, a fourth field or an unknown mode number.
    const std::vector<std::vector<std::string>> bad{
        {"--baud", "0"},          {"--baud", "fast"},     {"--baud"},
        {"--turnaround-ms", "-1"}, {"--mode", "3:5:x"},   {"--mode", "3:5:1:2"},
        {"--mode", "3:9:1"},
    };
    // Every refusal must be std::invalid_argument, and the message names the option and its value
    // so the failing case shows.
    for (const auto& args : bad)
        EXPECT_THROW(ParseOptions(args), std::invalid_argument) << args[0] << " " << (args.size() > 1 ? args[1] : "");
}

} // namespace
} // namespace pellor::sim
