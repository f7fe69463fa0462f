/*
 * Runs the transmit thread: it takes queued blocks from the session one at a time, writes each
 * completely, and sleeps on the session's wake descriptor while the queue is empty. On each change
 * from writing to idle it posts one SendDataEmpty event. A failure posts a hang-up request and
 * ends the thread. Every exit, including an exception, calls EndWriter and then discards any
 * output still queued in the driver.
 */
#include "comm/fd_wait.h"
#include "comm/serial_threads.h"
#include "comm/thread_priority.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace pellor {
namespace {

using Kind = TCommEvent::TKind;

enum class TWriteEnd { Done, Closed, Failed };

// Repeats write until every byte is out. On EAGAIN it waits for POLLOUT or the close signal with
// no deadline. Closed means the close signal fired; any other error, or a write of 0 bytes, is
// Failed.
TWriteEnd WriteBlock(TPortSession& session, const std::vector<uint8_t>& block)
{
    std::size_t done = 0;
    while (done < block.size()) {
        const ssize_t put = write(session.Fd(), block.data() + done, block.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno == EAGAIN) {
            short revents = 0;
            switch (WaitFd(session.Fd(), POLLOUT, session.CloseFd(), std::nullopt, revents)) {
            case TWake::Closed:
                return TWriteEnd::Closed;
            case TWake::Failed:
                return TWriteEnd::Failed;
            case TWake::TimedOut:
                break;
            case TWake::Ready:
                // Readiness that brings hang-up or error flags without POLLOUT means the line is
                // gone, so retrying would only spin.
                if (!(revents & POLLOUT) && (revents & (POLLHUP | POLLERR | POLLNVAL)))
                    return TWriteEnd::Failed;
                break;
            }
            continue;
        }
        return TWriteEnd::Failed;
    }
    return TWriteEnd::Done;
}

enum class TIdleEnd { Work, Closed, Failed };

// Blocks until the wake descriptor is readable or the close signal fires. ConsumeWake clears the
// wake so the next sleep blocks again.
TIdleEnd SleepUntilWork(TPortSession& session)
{
    short revents = 0;
    switch (WaitFd(session.WakeFd(), POLLIN, session.CloseFd(), std::nullopt, revents)) {
    case TWake::Closed:
        return TIdleEnd::Closed;
    case TWake::Failed:
        return TIdleEnd::Failed;
    case TWake::TimedOut:
    case TWake::Ready:
        break;
    }
    session.ConsumeWake();
    return TIdleEnd::Work;
}

}  // namespace

void RunWriteThread(TPortSession& session)
{
    RaiseThreadPriority(TThreadRole::Transmit);
    try {
        bool wroteSinceIdle = true;  // so the thread announces itself once when it starts
        std::vector<uint8_t> block;
        for (;;) {
            if (!session.Take(block)) {
                // Only the first empty queue after some writing posts SendDataEmpty. Later
                // wake-ups that find nothing stay silent.
                if (wroteSinceIdle) {
                    session.Notify(TCommEvent{Kind::SendDataEmpty});
                    wroteSinceIdle = false;
                }
                const TIdleEnd idle = SleepUntilWork(session);
                if (idle == TIdleEnd::Closed)
                    break;
                if (idle == TIdleEnd::Failed) {
                    session.NotifyQuietly(Kind::RequestHangup);
                    break;
                }
                continue;
            }
            // A block taken while the port is closing is dropped, not written.
            if (session.Closing())
                break;
            const TWriteEnd end = WriteBlock(session, block);
            if (end == TWriteEnd::Closed)
                break;
            if (end == TWriteEnd::Failed) {
                session.NotifyQuietly(Kind::RequestHangup);
                break;
            }
            wroteSinceIdle = true;
        }
    } catch (...) {
        session.NotifyQuietly(Kind::RequestHangup);
    }
    session.EndWriter();
    tcflush(session.Fd(), TCOFLUSH);
}

}  // namespace pellor
