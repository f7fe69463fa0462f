#pragma once
// What a test can see of the process's own resources, to catch leaked descriptors and threads.
#include <chrono>
#include <functional>

namespace pellor::test {

int OpenFdCount();  // entries of /proc/self/fd
int ThreadCount();  // entries of /proc/self/task

// Checks cond every few milliseconds until it holds or the time is up; returns cond's last answer.
bool WaitUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit);

}  // namespace pellor::test
