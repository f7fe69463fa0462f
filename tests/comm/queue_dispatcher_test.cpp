/*
 * Checks that TQueueDispatcher runs posted tasks in order and that a task posted during RunPending
 * waits for the next drain. It also checks that RunUntil keeps running tasks posted from another
 * thread until its predicate holds, or returns false once the limit passes.
 */
#include "comm/queue_dispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pellor {
namespace {

using namespace std::chrono_literals;

TEST(QueueDispatcher, RunsTasksInPostedOrderAndDefersWhatTheyPost)
{
    TQueueDispatcher d;
    std::vector<int> ran;
    d.Post([&] { ran.push_back(1); });
    d.Post([&] {
        ran.push_back(2);
        // Posted from inside a running task, so the first RunPending counts only 3 and leaves this
        // one pending.
        d.Post([&] { ran.push_back(4); });
    });
    d.Post([&] { ran.push_back(3); });

    EXPECT_EQ(d.RunPending(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.Pending(), 1u);
    EXPECT_EQ(d.RunPending(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST(QueueDispatcher, RunUntilWaitsForTasksFromOtherThreads)
{
    TQueueDispatcher d;
    int done = 0;
    std::thread poster([&] {
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(5ms);
            d.Post([&] { ++done; });
        }
    });
    // Five posts arrive 5 ms apart, each incrementing done on this thread when run, so RunUntil
    // returns true once done reaches 5, long before 10 s.
    EXPECT_TRUE(d.RunUntil([&] { return done == 5; }, 10s));
    poster.join();
    // After the poster has joined, no task can come, so done stays at 5 and RunUntil must give up
    // after 20 ms.
    EXPECT_FALSE(d.RunUntil([&] { return done == 6; }, 20ms)) << "nothing more comes";
}

}  // namespace
}  // namespace pellor
