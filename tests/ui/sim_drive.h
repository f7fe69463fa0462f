#pragma once
// Helpers of the end-to-end runs against the UPS simulator: ticking the communication host's
// engine back to back, and the frames the simulator's trace says it received.
#include <QApplication>
#include <QElapsedTimer>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "modal_script.h"
#include "state/engine_state.h"
#include "service/comm_host.h"

namespace pellor::test {

// Frames the simulator received ("rx" lines of its trace), as upper-case hex.
inline std::vector<std::string> ReceivedFrames(const std::string& trace)
{
    std::ifstream in(trace);
    std::vector<std::string> frames;
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("rx "))
            frames.push_back(line.substr(3));
    return frames;
}

// Ticks the communication host's engine back to back instead of every 100 ms, waiting after
// each transmission for the reply, until done() holds or the time is up.
inline bool Drive(TCommHost& com, const std::function<bool()>& done, int limitMs = 20000)
{
    com.Timer1().stop();
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        const int sent = CommDebug.TxCount;
        const int received = CommDebug.RxCount;
        com.Engine().Timer1Timer();
        if (CommDebug.TxCount != sent)
            ProcessUntil([&] { return CommDebug.RxCount != received; }, 300);
        else
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace pellor::test
