#pragma once
// Runs the serial port's events on the Qt main thread: every posted task becomes a queued call
// on the application object, in the order posted.
#include "comm/dispatcher.h"

#include <atomic>
#include <memory>

namespace pellor {

class TQtDispatcher : public TDispatcher
{
public:
    TQtDispatcher();
    // Tasks still queued when the dispatcher goes are dropped, not run.
    ~TQtDispatcher() override;

    void Post(std::function<void()> task) override;

private:
    std::shared_ptr<std::atomic<bool>> FAlive;
};

} // namespace pellor
