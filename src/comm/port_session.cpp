/*
 * Holds what an open port's two worker threads share: timeouts and chunk ends as atomics the main
 * thread may change at any time, a mutex-guarded block queue that wakes the transmit thread
 * through an eventfd, and a close eventfd. The destructor closes all three descriptors.
 */
#include "comm/port_session.h"

#include <unistd.h>

#include <cstdint>
#include <utility>

namespace pellor {

TPortSession::TPortSession(int fd, int closeFd, int wakeFd, TEventSink sink)
    : FFd(fd), FCloseFd(closeFd), FWakeFd(wakeFd), FSink(std::move(sink))
{
}

TPortSession::~TPortSession()
{
    close(FFd);
    close(FCloseFd);
    close(FWakeFd);
}

void TPortSession::NotifyQuietly(TCommEvent::TKind kind) const
{
    try {
        // The sink may throw; swallowing it here lets a thread that is already failing still
        // finish.
        FSink(TCommEvent{kind});
    } catch (...) {
    }
}

void TPortSession::SignalClose()
{
    // The flag is set before the eventfd is written, so a thread woken by the write already sees
    // Closing.
    FClosing.store(true);
    const uint64_t one = 1;
    (void)!write(FCloseFd, &one, sizeof one);
}

void TPortSession::SetTimeouts(const TCommTimeouts& t)
{
    FReadInterval.store(t.ReadIntervalTimeout);
    FReadMultiplier.store(t.ReadTotalTimeoutMultiplier);
    FReadConstant.store(t.ReadTotalTimeoutConstant);
    FWriteMultiplier.store(t.WriteTotalTimeoutMultiplier);
    FWriteConstant.store(t.WriteTotalTimeoutConstant);
}

TCommTimeouts TPortSession::Timeouts() const
{
    TCommTimeouts t;
    t.ReadIntervalTimeout = FReadInterval.load();
    t.ReadTotalTimeoutMultiplier = FReadMultiplier.load();
    t.ReadTotalTimeoutConstant = FReadConstant.load();
    t.WriteTotalTimeoutMultiplier = FWriteMultiplier.load();
    t.WriteTotalTimeoutConstant = FWriteConstant.load();
    return t;
}

bool TPortSession::Queue(std::vector<uint8_t> block)
{
    {
        std::lock_guard lock(FQueueLock);
        if (!FWriterAlive)
            return false;
        FBlocks.push_back(std::move(block));
        FSendDataEmpty.store(false);
    }
    // The wake is written outside the lock; eventfd adds the counts, so several Queue calls before
    // the thread wakes leave one pending wake that ConsumeWake clears.
    const uint64_t one = 1;
    (void)!write(FWakeFd, &one, sizeof one);
    return true;
}

bool TPortSession::Take(std::vector<uint8_t>& block)
{
    std::lock_guard lock(FQueueLock);
    if (FBlocks.empty()) {
        FSendDataEmpty.store(true);
        return false;
    }
    block = std::move(FBlocks.front());
    FBlocks.pop_front();
    return true;
}

void TPortSession::EndWriter()
{
    std::lock_guard lock(FQueueLock);
    FWriterAlive = false;
    FBlocks.clear();
    FSendDataEmpty.store(true);
}

void TPortSession::ConsumeWake()
{
    uint64_t count = 0;
    (void)!read(FWakeFd, &count, sizeof count);
}

}  // namespace pellor
