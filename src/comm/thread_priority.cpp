#include "comm/thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace pellor {

void RaiseThreadPriority(TThreadRole role)
{
    const pid_t tid = gettid();
    if (role == TThreadRole::Receive) {
        // A low real-time priority already beats every ordinary thread; the receive thread only
        // ever sleeps in poll between reads, so it cannot starve the machine.
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0)
            return;
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), -10);
        return;
    }
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno == 0)
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice - 1);
}

}  // namespace pellor
