#pragma once
// A TComm on a pseudo-terminal, set up as the monitor sets up its port (8N1, no flow control),
// with every event recorded and a queue dispatcher the test drains.
#include "comm/queue_dispatcher.h"
#include "comm/serial_port.h"
#include "support/comm_recorder.h"
#include "support/far_end.h"
#include "support/process_counts.h"
#include "support/pty_pair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace pellor {

using namespace std::chrono_literals;

// Generous: the suite shares two cores with other builds.
constexpr auto kPatience = 10s;

inline void ConfigureLikeTheMonitor(TComm& comm)
{
    comm.SetOutx_XonXoffFlow(false);
    comm.SetInx_XonXoffFlow(false);
    comm.SetReadIntervalTimeout(100);
}

class SerialPortTest : public ::testing::Test
{
protected:
    SerialPortTest()
    {
        ConfigureLikeTheMonitor(Comm);
        Comm.SetCommName(Pty.SlavePath());
        Events.Attach(Comm);
    }

    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience)
    {
        return Dispatcher->RunUntil(done, limit);
    }

    std::shared_ptr<TQueueDispatcher> Dispatcher = std::make_shared<TQueueDispatcher>();
    test::TPtyPair Pty;
    test::TCommRecorder Events;
    TComm Comm{Dispatcher};
};

}  // namespace pellor
