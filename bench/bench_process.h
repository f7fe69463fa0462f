#pragma once
// Ends a program a benchmark started: SIGTERM, up to ten seconds for it to go, then SIGKILL.
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

inline void StopProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
