#pragma once
// A dispatcher for code without an event loop (tests, headless tools): posted tasks wait in a
// queue until the owning thread drains it.
#include "comm/dispatcher.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace pellor {

class TQueueDispatcher : public TDispatcher
{
public:
    void Post(std::function<void()> task) override;

    // Runs the tasks queued so far, oldest first; tasks they post wait for the next call.
    std::size_t RunPending();

    // Runs tasks as they arrive until done() holds or the time is up; returns done().
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

    std::size_t Pending() const;

private:
    mutable std::mutex FLock;
    std::condition_variable FPosted;
    std::deque<std::function<void()>> FTasks;
};

}  // namespace pellor
