#pragma once
// Runs the event loop the way the program's own loop does, letting it sleep between events, so
// that whatever listens for the loop being about to sleep hears it (the programs' ticks do).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace pellor::test {

// Until done() holds or limitMs have passed; false when time ran out.
inline bool RunSleepingUntil(const std::function<bool()>& done, int limitMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        // Never sleeps longer than this: done() may turn true without an event.
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(30);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace pellor::test
