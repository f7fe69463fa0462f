#include "comm/fd_wait.h"
#include "comm/line_counters.h"
#include "comm/serial_threads.h"
#include "comm/thread_priority.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>

namespace pellor {
namespace {

using Clock = std::chrono::steady_clock;
using Kind = TCommEvent::TKind;

// How often an idle line's event counters are looked at, where the driver keeps them.
constexpr std::chrono::milliseconds kLineWatchPeriod{200};

TDeadline Earlier(const TDeadline& a, const TDeadline& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

class TReader
{
public:
    enum class TEnd { Chunk, Closed, Hangup };

    explicit TReader(TPortSession& session) : FSession(session), FWatch(session.Fd()) {}

    // One read: waits without limit for the first byte, then gathers until the line is silent
    // for the interval timeout or the buffer is full. Bytes gathered before a hang-up are kept.
    TEnd ReadChunk(std::size_t& n)
    {
        n = 0;
        const TCommTimeouts timeouts = FSession.Timeouts();
        TDeadline total;
        if (timeouts.ReadTotalTimeoutMultiplier != 0 || timeouts.ReadTotalTimeoutConstant != 0)
            total = Clock::now() +
                    std::chrono::milliseconds(uint64_t{timeouts.ReadTotalTimeoutMultiplier} * kReadChunkSize +
                                              timeouts.ReadTotalTimeoutConstant);

        while (n == 0) {
            TDeadline deadline = total;
            if (FWatch.Available())
                deadline = Earlier(deadline, Clock::now() + kLineWatchPeriod);
            short revents = 0;
            switch (Wait(deadline, revents)) {
            case TWake::Closed:
                return TEnd::Closed;
            case TWake::Failed:
                return TEnd::Hangup;
            case TWake::TimedOut:
                if (total && Clock::now() >= *total)
                    return TEnd::Chunk;
                break;
            case TWake::Ready:
                if (ReadAvailable(n, revents) < 0)
                    return TEnd::Hangup;
                break;
            }
        }

        auto lastByte = Clock::now();
        while (n < FBuffer.size() && !ChunkComplete(n)) {
            // Read afresh each time so a changed timeout applies to the chunk under way.
            const int32_t interval = FSession.Timeouts().ReadIntervalTimeout;
            TDeadline deadline = total;
            if (interval > 0)
                deadline = Earlier(deadline, lastByte + std::chrono::milliseconds(interval));
            if (deadline && Clock::now() >= *deadline)
                break;
            short revents = 0;
            switch (Wait(deadline, revents)) {
            case TWake::Closed:
                return TEnd::Closed;
            case TWake::Failed:
                return TEnd::Hangup;
            case TWake::TimedOut:
                break;
            case TWake::Ready: {
                const int got = ReadAvailable(n, revents);
                if (got < 0)
                    return TEnd::Hangup;
                if (got > 0)
                    lastByte = Clock::now();
                break;
            }
            }
        }
        return TEnd::Chunk;
    }

    const uint8_t* Data() const { return FBuffer.data(); }

private:
    // The reply the engine waits for is all there: no need to wait for the silence after it.
    bool ChunkComplete(std::size_t n) const
    {
        const uint32_t length = FSession.ChunkLength();
        if (length > 0 && n >= length)
            return true;
        const int terminator = FSession.ChunkTerminator();
        return terminator >= 0 && n > 0 && FBuffer[n - 1] == static_cast<uint8_t>(terminator);
    }

    TWake Wait(const TDeadline& deadline, short& revents)
    {
        const TWake wake = WaitFd(FSession.Fd(), POLLIN, FSession.CloseFd(), deadline, revents);
        if (wake != TWake::Closed)
            ReportLineEvents();
        return wake;
    }

    // Bytes read (0: none there after all), or -1 when the line is gone.
    int ReadAvailable(std::size_t& n, short revents)
    {
        const ssize_t got = read(FSession.Fd(), FBuffer.data() + n, FBuffer.size() - n);
        if (got > 0) {
            n += static_cast<std::size_t>(got);
            return static_cast<int>(got);
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return (revents & (POLLHUP | POLLERR | POLLNVAL)) ? -1 : 0;
        return -1;  // end of file, or the device went away (EIO)
    }

    void ReportLineEvents()
    {
        const TLineChanges changes = FWatch.Poll();
        if (changes.Errors != 0)
            FSession.Notify(TCommEvent{Kind::ReceiveError, changes.Errors});
        if (changes.Modem != 0)
            FSession.Notify(TCommEvent{Kind::ModemStateChange, changes.Modem});
    }

    TPortSession& FSession;
    TLineWatch FWatch;
    std::array<uint8_t, kReadChunkSize> FBuffer{};
};

}  // namespace

void RunReadThread(TPortSession& session)
{
    RaiseThreadPriority(TThreadRole::Receive);
    try {
        TReader reader(session);
        for (;;) {
            std::size_t n = 0;
            const TReader::TEnd end = reader.ReadChunk(n);
            if (end == TReader::TEnd::Closed)
                break;
            if (n > 0) {
                // The handler gets its own block, zero-terminated for handlers that treat it as text.
                TCommEvent event{Kind::ReceivedData};
                event.Data.assign(reader.Data(), reader.Data() + n);
                event.Data.push_back(0);
                session.Notify(std::move(event));
            }
            if (end == TReader::TEnd::Hangup) {
                session.NotifyQuietly(Kind::RequestHangup);
                break;
            }
        }
    } catch (...) {
        // The event could not be handed over (out of memory): the thread cannot go on.
        session.NotifyQuietly(Kind::RequestHangup);
    }
    tcflush(session.Fd(), TCIFLUSH);
}

}  // namespace pellor
