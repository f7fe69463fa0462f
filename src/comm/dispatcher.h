#pragma once
// Hands work to the thread that owns the receiver (the program's main thread). The serial
// port's worker threads post every event through it, so handlers always run on that thread.
#include <functional>

namespace pellor {

class TDispatcher
{
public:
    virtual ~TDispatcher() = default;
    // Queues the task to run later on the owning thread, in the order posted.
    // Safe to call from any thread, also after the poster's owner is gone.
    virtual void Post(std::function<void()> task) = 0;
};

}  // namespace pellor
