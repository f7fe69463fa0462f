/*
 * Checks PollingSettingProblems against a table of single changes to a default TPortInfo. Each
 * case expects either no problem or exactly one line starting with the given prefix. A final port
 * with all four settings bad must give four lines, so each setting is reported on its own.
 */
#include "engine/polling_settings_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pellor {
namespace {

// Puts each problem on its own line so a failure message shows them all; no problems gives an
// empty string.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(PollingSettingsCheck, NamesEverySettingThatMakesPollingImpossible)
{
    struct Case
    {
        const char* what;
        std::function<void(TPortInfo&)> set;
        const char* line;   // the start of the one line expected; null: none
    };
    // The cases test each limit from both sides: ReadIntervalTimeout passes at 1 and 999 and fails
    // at 0 and 1000. MaxReSend fails at 1 and passes at 2, and Protocol passes at 3 and fails at
    // 4.
    const Case cases[] = {
        {"the defaults", [](TPortInfo&) {}, nullptr},
        {"no gap ends a reply", [](TPortInfo& p) { p.ReadIntervalTimeout = 0; }, "ReadIntervalTimeout=0: "},
        {"negative gap", [](TPortInfo& p) { p.ReadIntervalTimeout = -5; }, "ReadIntervalTimeout=-5: "},
        {"shortest gap", [](TPortInfo& p) { p.ReadIntervalTimeout = 1; }, nullptr},
        {"longest gap that works", [](TPortInfo& p) { p.ReadIntervalTimeout = 999; }, nullptr},
        {"gap as long as the wait", [](TPortInfo& p) { p.ReadIntervalTimeout = 1000; }, "ReadIntervalTimeout=1000: "},
        {"absurd gap", [](TPortInfo& p) { p.ReadIntervalTimeout = 2147483647; }, "ReadIntervalTimeout=2147483647: "},
        {"never transmits", [](TPortInfo& p) { p.MaxReSend = 0; }, "MaxReSend=0: "},
        {"still never transmits", [](TPortInfo& p) { p.MaxReSend = 1; }, "MaxReSend=1: "},
        {"sends once", [](TPortInfo& p) { p.MaxReSend = 2; }, nullptr},
        {"sends often", [](TPortInfo& p) { p.MaxReSend = 255; }, nullptr},
        {"last Modbus", [](TPortInfo& p) { p.Protocol = 3; }, nullptr},
        {"no codec", [](TPortInfo& p) { p.Protocol = 4; }, "Protocol=4: "},
        {"no codec either", [](TPortInfo& p) { p.Protocol = 255; }, "Protocol=255: "},
        {"zero baud", [](TPortInfo& p) { p.BaudRate = 0; }, "BaudRate=0: "},
        {"negative baud", [](TPortInfo& p) { p.BaudRate = -9600; }, "BaudRate=-9600: "},
        {"slow but fine", [](TPortInfo& p) { p.BaudRate = 300; }, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh default port for each case, so one case's change does not carry over into the
        // next.
        TPortInfo port;
        c.set(port);
        const std::vector<std::string> problems = PollingSettingProblems(port);
        if (c.line == nullptr) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << Joined(problems);
            continue;
        }
        // ASSERT ends the test on a wrong count, so problems[0] below is never read from an empty
        // vector.
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << Joined(problems);
        // rfind(prefix, 0) is 0 only when the line starts with the prefix; for example,
        // "Protocol=4: …" matches "Protocol=4: ".
        EXPECT_EQ(problems[0].rfind(c.line, 0), 0u) << c.what << ": " << problems[0];
    }

    TPortInfo all;
    all.BaudRate = -1;
    all.Protocol = 9;
    all.ReadIntervalTimeout = 0;
    all.MaxReSend = 0;
    EXPECT_EQ(PollingSettingProblems(all).size(), 4u) << Joined(PollingSettingProblems(all));
}

}  // namespace
}  // namespace pellor
