/*
 * Blocks in ppoll on the line and the close eventfd together, turning the steady-clock deadline
 * into a relative limit on each pass so a retry after an interrupting signal waits only for the
 * time that is left.
 */
#include "comm/fd_wait.h"

#include <poll.h>

#include <cerrno>

namespace pellor {

TWake WaitFd(int fd, short events, int closeFd, const TDeadline& deadline, short& revents)
{
    using namespace std::chrono;
    revents = 0;
    for (;;) {
        timespec limit{};
        timespec* limitPtr = nullptr;
        if (deadline) {
            const auto left = duration_cast<nanoseconds>(*deadline - steady_clock::now());
            // A deadline already passed leaves the limit at zero, so ppoll only checks readiness
            // and returns at once.
            if (left.count() > 0) {
                limit.tv_sec = static_cast<time_t>(left.count() / 1000000000);
                limit.tv_nsec = static_cast<long>(left.count() % 1000000000);
            }
            limitPtr = &limit;
        }
        pollfd fds[2] = {{closeFd, POLLIN, 0}, {fd, events, 0}};
        const int n = ppoll(fds, 2, limitPtr, nullptr);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return TWake::Failed;
        }
        if (fds[0].revents != 0)
            return TWake::Closed;
        if (n == 0)
            return TWake::TimedOut;
        revents = fds[1].revents;
        return TWake::Ready;
    }
}

}  // namespace pellor
