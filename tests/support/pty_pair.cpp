/*
 * Opens a pseudo-terminal pair, puts the slave in raw mode and makes the master non-blocking, so a
 * test can write to and read from the master with bounded waits. The object owns both descriptors,
 * and both are close-on-exec. CloseMaster sets the master to -1. After that, Write returns false,
 * Read returns what it already has, and PendingAtMaster returns 0.
 */
#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace pellor::test {

TPtyPair::TPtyPair()
{
    char name[256] = {};
    if (openpty(&FMaster, &FSlave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    FSlavePath = name;
    termios raw{};
    tcgetattr(FSlave, &raw);
    // Raw mode stops the line discipline from echoing or translating bytes, so what one side
    // writes reaches the other side unchanged.
    cfmakeraw(&raw);
    tcsetattr(FSlave, TCSANOW, &raw);
    // A non-blocking master lets Write and Read wait in poll with a time limit instead of hanging
    // inside write or read.
    fcntl(FMaster, F_SETFL, fcntl(FMaster, F_GETFL) | O_NONBLOCK);
    fcntl(FMaster, F_SETFD, FD_CLOEXEC);
    fcntl(FSlave, F_SETFD, FD_CLOEXEC);
}

TPtyPair::~TPtyPair()
{
    CloseMaster();
    if (FSlave >= 0)
        close(FSlave);
}

bool TPtyPair::Write(const std::vector<uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (FMaster < 0)
            return false;
        const ssize_t put = write(FMaster, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The line's buffer is full, so this waits up to 100 ms for room and then retries; a
            // poll timeout simply loops again.
            pollfd p{FMaster, POLLOUT, 0};
            poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> TPtyPair::Read(std::size_t count, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    std::vector<uint8_t> got;
    uint8_t buffer[4096];
    while (got.size() < count && FMaster >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{FMaster, POLLIN, 0};
        // A timeout or a poll error goes back to the deadline check, so Read ends at the limit at
        // the latest.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        // Reads only the bytes still missing, so the result never holds more than count.
        const std::size_t want = std::min(sizeof buffer, count - got.size());
        const ssize_t n = read(FMaster, buffer, want);
        if (n > 0)
            got.insert(got.end(), buffer, buffer + n);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return got;
}

std::size_t TPtyPair::PendingAtMaster() const
{
    int n = 0;
    if (FMaster < 0 || ioctl(FMaster, FIONREAD, &n) != 0)
        return 0;
    return static_cast<std::size_t>(n);
}

void TPtyPair::CloseMaster()
{
    if (FMaster >= 0)
        close(FMaster);
    FMaster = -1;
}

}  // namespace pellor::test
