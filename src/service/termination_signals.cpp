/*
 * Turns SIGTERM, SIGINT and SIGHUP into the Terminated Qt signal: the handler writes the signal
 * number as one byte into a pipe, and a socket notifier on the read end calls ReadPipe from the
 * event loop. The pipe is file-level state shared with the handler, so only one instance may exist
 * at a time.
 */
#include "service/termination_signals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace pellor {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
// Read and write ends of the pipe; -1 marks that no instance is watching.
int PipeFds[2] = {-1, -1};

extern "C" void OnTerminationSignal(int signalNumber)
{
    // Only async-signal-safe calls here; a full pipe simply drops the repeat.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(PipeFds[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

TTerminationSignals::TTerminationSignals(QObject* parent) : QObject(parent)
{
    if (PipeFds[0] >= 0)
        throw std::logic_error("termination signals are already watched");
    // Non-blocking, so neither the handler nor ReadPipe can block on the pipe.
    if (::pipe2(PipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create the signal pipe");
    FNotifier = new QSocketNotifier(PipeFds[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TTerminationSignals::ReadPipe);

    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

TTerminationSignals::~TTerminationSignals()
{
    // Default handling comes back before the pipe closes, so no late signal writes to a closed
    // descriptor.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
    delete FNotifier;
    ::close(PipeFds[0]);
    ::close(PipeFds[1]);
    PipeFds[0] = PipeFds[1] = -1;
}

void TTerminationSignals::ReadPipe()
{
    unsigned char bytes[16];
    const ssize_t n = ::read(PipeFds[0], bytes, sizeof bytes);
    // One stop is enough however many signals arrived meanwhile.
    if (n > 0)
        emit Terminated(bytes[0]);
}

}  // namespace pellor
