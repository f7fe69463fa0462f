/*
 * Plays a scripted device on the master side of a pty pair. Expect, Send, Pause and Hangup queue
 * steps that Start runs in order on a worker thread, stopping at the first step that fails. An
 * eventfd is the stop signal: the destructor makes it readable, which wakes the polls in RunExpect
 * and Sleep so the thread can end and be joined. FLock guards the received bytes, the failure text
 * and the done flag, which WaitDone polls; FScript is read without the lock, so steps must all be
 * added before Start.
 */
#include "support/far_end.h"

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace pellor::test {
namespace {

// How long one Expect step waits for its bytes before the script fails.
constexpr std::chrono::seconds kExpectLimit{20};

}  // namespace

// Non-blocking, close-on-exec eventfd with its counter at 0, so it is not readable until the
// destructor writes to it.
TFarEnd::TFarEnd(TPtyPair& pty) : FPty(pty), FStopFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TFarEnd::~TFarEnd()
{
    const uint64_t one = 1;
    (void)!write(FStopFd, &one, sizeof one);
    if (FThread.joinable())
        FThread.join();
    // Closed only after the join, so the thread never polls a closed descriptor.
    close(FStopFd);
}

TFarEnd& TFarEnd::Expect(std::size_t count)
{
    FScript.push_back({TStep::TKind::Expect, count, {}, {}});
    return *this;
}

TFarEnd& TFarEnd::Send(std::vector<uint8_t> bytes)
{
    FScript.push_back({TStep::TKind::Send, 0, std::move(bytes), {}});
    return *this;
}

TFarEnd& TFarEnd::Pause(std::chrono::milliseconds time)
{
    FScript.push_back({TStep::TKind::Pause, 0, {}, time});
    return *this;
}

TFarEnd& TFarEnd::Hangup()
{
    FScript.push_back({TStep::TKind::Hangup, 0, {}, {}});
    return *this;
}

void TFarEnd::Start()
{
    FThread = std::thread([this] { Run(); });
}

// Checks done before the deadline, so a script that ended just in time still counts; true only
// when it ended with no failure.
bool TFarEnd::WaitDone(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        {
            std::lock_guard lock(FLock);
            if (FDone)
                return FFailure.empty();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::vector<uint8_t> TFarEnd::Received() const
{
    std::lock_guard lock(FLock);
    return FReceived;
}

std::string TFarEnd::Failure() const
{
    std::lock_guard lock(FLock);
    return FFailure;
}

void TFarEnd::Run()
{
    // A device keeps its own timing whatever the test machine is busy with; where the process
    // may, keep the script's pauses as exact.
    sched_param param{};
    // Lowest real-time priority plus one; the call's failure is ignored, and the thread then keeps
    // normal scheduling.
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
    (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);

    // FDone is set whether the script ends or breaks at a failed step, so WaitDone stops waiting
    // either way.
    for (const TStep& step : FScript) {
        bool ok = true;
        switch (step.Kind) {
        case TStep::TKind::Expect:
            ok = RunExpect(step.Count);
            break;
        case TStep::TKind::Send:
            ok = FPty.Write(step.Bytes);
            if (!ok)
                Fail("the line refused a write");
            break;
        case TStep::TKind::Pause:
            ok = Sleep(step.Time);
            break;
        case TStep::TKind::Hangup:
            FPty.CloseMaster();
            break;
        }
        if (!ok)
            break;
    }
    std::lock_guard lock(FLock);
    FDone = true;
}

bool TFarEnd::RunExpect(std::size_t count)
{
    // The 20-second limit covers the whole step, not each read; the remaining time is recomputed
    // on every pass.
    const auto deadline = std::chrono::steady_clock::now() + kExpectLimit;
    std::size_t got = 0;
    uint8_t buffer[4096];
    while (got < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            Fail("expected " + std::to_string(count) + " bytes, got " + std::to_string(got));
            return false;
        }
        pollfd fds[2] = {{FStopFd, POLLIN, 0}, {FPty.MasterFd(), POLLIN, 0}};
        // A timeout or an interrupted poll just loops again; the deadline check at the top ends
        // the step.
        if (poll(fds, 2, static_cast<int>(left.count())) <= 0)
            continue;
        // The stop signal is checked before the data, so stopping wins even when bytes are
        // waiting.
        if (fds[0].revents != 0) {
            Fail("stopped");
            return false;
        }
        // Reads no more than this step still needs (count 10 with 6 got gives 4), leaving later
        // bytes for the next Expect.
        const std::size_t want = std::min(sizeof buffer, count - got);
        const ssize_t n = read(FPty.MasterFd(), buffer, want);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            std::lock_guard lock(FLock);
            FReceived.insert(FReceived.end(), buffer, buffer + n);
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            Fail("the line went away");
            return false;
        }
    }
    return true;
}

bool TFarEnd::Sleep(std::chrono::milliseconds time)
{
    pollfd stop{FStopFd, POLLIN, 0};
    // Waits on the stop descriptor alone, so the pause ends early only when the far end is being
    // stopped.
    if (poll(&stop, 1, static_cast<int>(time.count())) > 0) {
        Fail("stopped");
        return false;
    }
    return true;
}

// Each call replaces the text, but Run stops after the first failed step, so it is normally that
// step's reason.
void TFarEnd::Fail(std::string why)
{
    std::lock_guard lock(FLock);
    FFailure = std::move(why);
}

}  // namespace pellor::test
