/*
 * Reads RLIMIT_NOFILE with getrlimit, first lifting the soft limit to the hard one in
 * RaiseOpenFileLimit; both functions return -1 when getrlimit fails.
 */
#include "platform/open_file_limit.h"

#include <sys/resource.h>

namespace pellor {

long RaiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    // If setrlimit fails, the limit is left unchanged and the old soft limit is returned.
    if (limit.rlim_cur != RLIM_INFINITY && (limit.rlim_max == RLIM_INFINITY || limit.rlim_cur < limit.rlim_max)) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return OpenFileLimit();
}

long OpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    // Descriptors are ints; anything larger is as good as no limit.
    constexpr rlim_t kIntMax = 0x7fffffff;
    // An unlimited soft limit is reported as 2147483647.
    return static_cast<long>(limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kIntMax ? kIntMax : limit.rlim_cur);
}

}  // namespace pellor
