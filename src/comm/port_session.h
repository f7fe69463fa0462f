#pragma once
// What an open serial port shares with its receive and transmit threads: the line, the close
// signal, the transmit queue and the event sink. Held by shared_ptr, so a thread that outlives
// the component's wait still finds it intact; the last holder closes the line.
#include "comm/serial_settings.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace pellor {

struct TCommEvent
{
    enum class TKind { ReceivedData, ReceiveError, RequestHangup, ModemStateChange, SendDataEmpty };
    TKind Kind;
    uint32_t Value = 0;           // line-error flags or modem bits
    std::vector<uint8_t> Data{};  // received chunk plus a terminating 0
};

// Called on a worker thread; must hand the event to the main thread and return. May throw when
// it cannot.
using TEventSink = std::function<void(TCommEvent)>;

class TPortSession
{
public:
    // Takes ownership of the three descriptors.
    TPortSession(int fd, int closeFd, int wakeFd, TEventSink sink);
    ~TPortSession();
    TPortSession(const TPortSession&) = delete;
    TPortSession& operator=(const TPortSession&) = delete;

    int Fd() const { return FFd; }
    int CloseFd() const { return FCloseFd; }
    int WakeFd() const { return FWakeFd; }

    void Notify(TCommEvent event) const { FSink(std::move(event)); }
    // Notify that never throws; for the last word of a failing thread.
    void NotifyQuietly(TCommEvent::TKind kind) const;

    // Tells both threads to end; they see it at once, whatever they are waiting for.
    void SignalClose();
    bool Closing() const { return FClosing.load(); }

    void SetTimeouts(const TCommTimeouts& timeouts);
    TCommTimeouts Timeouts() const;

    // Where the chunk under way may end before the line falls silent: once it holds length
    // bytes (0: no such length), or at the terminator byte (-1: none).
    void SetChunkEnd(uint32_t length, int terminator)
    {
        FChunkLength.store(length);
        FChunkTerminator.store(terminator);
    }
    uint32_t ChunkLength() const { return FChunkLength.load(); }
    int ChunkTerminator() const { return FChunkTerminator.load(); }

    // Transmit queue. Queue is false once the transmit thread has ended.
    bool Queue(std::vector<uint8_t> block);
    // Takes the oldest block; when there is none, marks the queue as drained (SendDataEmpty).
    bool Take(std::vector<uint8_t>& block);
    // The transmit thread is ending: drops what is queued and refuses more.
    void EndWriter();
    bool SendDataEmpty() const { return FSendDataEmpty.load(); }
    // Clears the wake-up signal of Queue before the transmit thread sleeps.
    void ConsumeWake();

private:
    const int FFd;
    const int FCloseFd;
    const int FWakeFd;
    const TEventSink FSink;
    std::atomic<bool> FClosing{false};

    std::atomic<int32_t> FReadInterval{0};
    std::atomic<uint32_t> FReadMultiplier{0};
    std::atomic<uint32_t> FReadConstant{0};
    std::atomic<uint32_t> FWriteMultiplier{0};
    std::atomic<uint32_t> FWriteConstant{0};
    std::atomic<uint32_t> FChunkLength{0};
    std::atomic<int> FChunkTerminator{-1};

    std::mutex FQueueLock;
    std::deque<std::vector<uint8_t>> FBlocks;  // guarded by FQueueLock
    bool FWriterAlive = true;                  // guarded by FQueueLock
    // Written only under FQueueLock, so it never claims "drained" while a block waits.
    std::atomic<bool> FSendDataEmpty{true};
};

}  // namespace pellor
