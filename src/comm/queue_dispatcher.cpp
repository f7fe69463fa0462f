/*
 * A mutex-guarded deque and a condition variable: Post appends and notifies, RunPending swaps out
 * the whole queue and runs it, and RunUntil alternates draining and waiting until done() holds.
 */
#include "comm/queue_dispatcher.h"

#include <utility>

namespace pellor {

void TQueueDispatcher::Post(std::function<void()> task)
{
    {
        std::lock_guard lock(FLock);
        FTasks.push_back(std::move(task));
    }
    FPosted.notify_all();
}

std::size_t TQueueDispatcher::RunPending()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(FLock);
        batch.swap(FTasks);
    }
    // Run outside the lock: a task may post again or destroy what posted it.
    for (auto& task : batch)
        task();
    return batch.size();
}

bool TQueueDispatcher::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        RunPending();
        if (done())
            return true;
        std::unique_lock lock(FLock);
        // False only when the deadline passes with the queue still empty; the final drain and
        // done() still give tasks posted at the last moment their chance.
        if (!FPosted.wait_until(lock, deadline, [this] { return !FTasks.empty(); }))
            break;
    }
    RunPending();
    return done();
}

std::size_t TQueueDispatcher::Pending() const
{
    std::lock_guard lock(FLock);
    return FTasks.size();
}

}  // namespace pellor
