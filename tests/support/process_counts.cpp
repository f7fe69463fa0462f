#include "support/process_counts.h"

#include <dirent.h>

#include <thread>

namespace pellor::test {
namespace {

int CountEntries(const char* path)
{
    DIR* dir = opendir(path);
    if (!dir)
        return -1;
    int n = 0;
    while (const dirent* e = readdir(dir))
        if (e->d_name[0] != '.')
            ++n;
    closedir(dir);
    return n;
}

}  // namespace

int OpenFdCount()
{
    return CountEntries("/proc/self/fd") - 1;  // the listing's own descriptor
}

int ThreadCount()
{
    // Some runtimes (ThreadSanitizer) start a helper thread along with the first thread the
    // program starts; have it exist before any count is taken, or baselines are off by one.
    static const bool settled = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)settled;
    return CountEntries("/proc/self/task");
}

bool WaitUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return cond();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace pellor::test
