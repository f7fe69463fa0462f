#include "comm/serial_port.h"

#include "comm/port_failure.h"
#include "comm/port_session.h"
#include "comm/serial_line.h"
#include "comm/serial_threads.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <new>
#include <utility>
#include <vector>

namespace pellor {
namespace {

constexpr auto kThreadStopWait = std::chrono::seconds(10);

// Closes a descriptor of a half-done open.
class TFdGuard
{
public:
    explicit TFdGuard(int fd) : FFd(fd) {}
    ~TFdGuard()
    {
        if (FFd < 0)
            return;
        close(FFd);
    }
    TFdGuard(const TFdGuard&) = delete;
    TFdGuard& operator=(const TFdGuard&) = delete;

    int Get() const { return FFd; }
    int Release() { return std::exchange(FFd, -1); }

private:
    int FFd;
};

// A thread that does not end in time is left to finish on its own; it holds its own share of
// the session, so it never touches the component again.
void StopThread(std::thread& thread, std::future<void>& done)
{
    if (!thread.joinable())
        return;
    if (done.wait_for(kThreadStopWait) == std::future_status::ready)
        thread.join();
    else
        thread.detach();
    done = {};
}

template <typename Body>
std::thread StartWorker(const std::shared_ptr<TPortSession>& session, std::future<void>& done, Body body)
{
    std::promise<void> finished;
    auto future = finished.get_future();
    std::thread thread([held = session, body, finished = std::move(finished)]() mutable {
        body(*held);
        held.reset();  // before announcing the end, so a joined thread holds nothing
        finished.set_value();
    });
    done = std::move(future);
    return thread;
}

}  // namespace

TComm::TComm(std::shared_ptr<TDispatcher> dispatcher)
    : FDispatcher(std::move(dispatcher)), FLife(std::make_shared<TLife>(TLife{this}))
{
}

TComm::~TComm()
{
    ClosePort();
}

void TComm::OpenPort()
{
    if (FSession)
        throw ECommsError(kMsgAlreadyOpened);

    TFdGuard port(open(FCommName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (port.Get() < 0)
        throw ECommsError(kMsgOpenFailed, PortFailureDetail(FCommName, errno));
    if (!isatty(port.Get()))
        throw ECommsError(kMsgNotCommHandle, NotTerminalDetail(FCommName));
    // An advisory lock keeps a second monitor (or any tool that locks the same way) off the
    // line, and the kernel drops it with the process, so a crash leaves nothing behind. The
    // terminal's exclusive flag would outlive a killed process on a line whose far end stays
    // open (a network bridge's pseudo-terminal), so we never set it; one that another program
    // set is still respected.
    if (flock(port.Get(), LOCK_EX | LOCK_NB) != 0)
        throw ECommsError(kMsgOpenFailed, PortBusyDetail(FCommName));
    int heldElsewhere = 0;
    if (ioctl(port.Get(), TIOCGEXCL, &heldElsewhere) == 0 && heldElsewhere != 0)
        throw ECommsError(kMsgOpenFailed, PortBusyDetail(FCommName));

    tcflush(port.Get(), TCIOFLUSH);
    // The fixed text stays as operators know it; the second line names the real cause, which
    // is nearly always a baud rate the driver does not take.
    if (!ApplyLineSettings(port.Get(), FLine))
        throw ECommsError(kMsgBufferSetup, LineSettingsDetail(FCommName, FLine.BaudRate, errno));

    TFdGuard closeSignal(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    TFdGuard wakeSignal(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (closeSignal.Get() < 0 || wakeSignal.Get() < 0)
        throw ECommsError(kMsgCreateEvent);

    const uint64_t generation = ++FGeneration;
    TEventSink sink = [dispatcher = FDispatcher, life = std::weak_ptr<TLife>(FLife),
                       generation](TCommEvent event) {
        dispatcher->Post([life, generation, event = std::move(event)]() mutable {
            const auto alive = life.lock();
            if (alive && alive->Owner->FGeneration == generation)
                alive->Owner->Raise(event);
        });
    };
    auto session =
        std::make_shared<TPortSession>(port.Get(), closeSignal.Get(), wakeSignal.Get(), std::move(sink));
    port.Release();
    closeSignal.Release();
    wakeSignal.Release();
    session->SetTimeouts(FTimeouts);

    try {
        FReadThread = StartWorker(session, FReadDone, RunReadThread);
    } catch (...) {
        FReadDone = {};
        throw ECommsError(kMsgCreateReadThread);
    }
    try {
        FWriteThread = StartWorker(session, FWriteDone, RunWriteThread);
    } catch (...) {
        FWriteDone = {};
        session->SignalClose();
        StopThread(FReadThread, FReadDone);
        throw ECommsError(kMsgCreateWriteThread);
    }
    FSession = std::move(session);
}

void TComm::ClosePort()
{
    if (!FSession)
        return;
    ++FGeneration;
    FSession->SignalClose();
    tcflush(FSession->Fd(), TCIOFLUSH);
    StopThread(FReadThread, FReadDone);
    StopThread(FWriteThread, FWriteDone);
    FSession.reset();
}

bool TComm::SendData(const uint8_t* data, std::size_t length)
{
    if (!FSession || length == 0 || data == nullptr)
        return false;
    try {
        return FSession->Queue(std::vector<uint8_t>(data, data + length));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void TComm::SetChunkEnd(uint32_t length, int terminator)
{
    if (FSession)
        FSession->SetChunkEnd(length, terminator);
}

bool TComm::SendDataEmpty() const
{
    return FSession ? FSession->SendDataEmpty() : true;
}

void TComm::ApplyLine()
{
    // A refusal leaves the line as it was; the next OpenPort reports it.
    if (FSession)
        (void)ApplyLineSettings(FSession->Fd(), FLine);
}

void TComm::ApplyTimeouts()
{
    if (FSession)
        FSession->SetTimeouts(FTimeouts);
}

void TComm::Raise(TCommEvent& event)
{
    // Call a copy of the handler: it may replace itself, close the port or destroy this object.
    using Kind = TCommEvent::TKind;
    switch (event.Kind) {
    case Kind::ReceivedData:
        if (auto handler = OnReceiveData)
            handler(event.Data.data(), static_cast<uint16_t>(event.Data.size() - 1));
        break;
    case Kind::ReceiveError:
        if (auto handler = OnReceiveError)
            handler(event.Value);
        break;
    case Kind::RequestHangup:
        if (auto handler = OnRequestHangup)
            handler();
        break;
    case Kind::ModemStateChange:
        if (auto handler = OnModemStateChange)
            handler(event.Value);
        break;
    case Kind::SendDataEmpty:
        if (auto handler = OnSendDataEmpty)
            handler();
        break;
    }
}

}  // namespace pellor
