/*
 * Checks the guard against wrong logins from each host. It covers how long the answer to a host is
 * held back after failures in a row, when the count is cleared or forgotten, and which log line
 * Note returns. Time is passed in from a fixed start, so nothing sleeps.
 */
#include <gtest/gtest.h>

#include "net/login_guard.h"

namespace pellor {
namespace {

using namespace std::chrono_literals;
using Clock = TLoginGuard::Clock;

TEST(LoginGuard, WaitsFromTheThirdWrongLoginInARowDoublingUpToAMinute)
{
    TLoginGuard guard;
    const Clock::time_point t0{};
    // failures in a row -> the wait before the next answer
    const std::pair<int, std::chrono::milliseconds> table[] = {
        {0, 0ms}, {1, 0ms}, {2, 0ms}, {3, 1000ms}, {4, 2000ms}, {5, 4000ms}, {8, 32000ms}, {9, 60000ms}, {40, 60000ms},
    };
    int failures = 0;
    // Note is called until the host has count failures, so each row builds on the one before. From
    // the third failure in a row the wait is 1 s and doubles each time: 8 failures give 32 s, and
    // 9 would give 64 s but stop at the minute.
    for (const auto& [count, wait] : table) {
        for (; failures < count; ++failures)
            guard.Note("10.0.0.7", false, t0);
        EXPECT_EQ(guard.DelayFor("10.0.0.7", t0), wait) << count << " failures";
        EXPECT_EQ(guard.DelayFor("10.0.0.8", t0), 0ms) << "another host is not held";
    }
    guard.Note("10.0.0.7", true, t0);
    EXPECT_EQ(guard.DelayFor("10.0.0.7", t0), 0ms) << "a right login clears the count";
    for (int i = 0; i < 3; ++i)
        guard.Note("10.0.0.7", false, t0);
    // Fourteen minutes after the last failure, the count still holds.
    EXPECT_EQ(guard.DelayFor("10.0.0.7", t0 + 14min), 1000ms);
    EXPECT_EQ(guard.DelayFor("10.0.0.7", t0 + 15min), 0ms) << "a quarter of an hour later it is forgotten";
}

TEST(LoginGuard, WritesOneLinePerHostAndMinute)
{
    TLoginGuard guard;
    const Clock::time_point t0{};
    // Note gives a line for a host's first failure and then at most one line a minute; failures in
    // between give an empty string.
    EXPECT_EQ(guard.Note("10.0.0.7", false, t0), "NUT server: 1 wrong login from 10.0.0.7 (1 in a row)");
    EXPECT_EQ(guard.Note("10.0.0.7", false, t0 + 1s), "");
    EXPECT_EQ(guard.Note("10.0.0.9", false, t0 + 2s), "NUT server: 1 wrong login from 10.0.0.9 (1 in a row)");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(guard.Note("10.0.0.7", false, t0 + 59s), "");
    // At 60 s the line counts the 7 failures since the last line (the one at 1 s, five at 59 s and
    // this one) and the 8 in a row, and adds that the host is now answered late.
    EXPECT_EQ(guard.Note("10.0.0.7", false, t0 + 60s),
              "NUT server: 7 wrong logins from 10.0.0.7 (8 in a row; its logins are answered late)");
    EXPECT_EQ(guard.Note("10.0.0.7", false, t0 + 61s), "");
}

}  // namespace
}  // namespace pellor
