#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/child_process.h"

namespace pellor::test {
namespace {

using namespace std::chrono_literals;

// Whether the process has ended (gone, or a zombie nobody has reaped yet).
bool Ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

TEST(ChildProcess, AProgramItStartedEndsWhenTheTestIsKilledOutright)
{
    // A stand-in for a test process: it starts a long sleep through ChildProcess, says its pid and
    // waits to be killed with SIGKILL, which runs no destructor.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t stand = fork();
    ASSERT_GE(stand, 0);
    if (stand == 0) {
        close(report[0]);
        ChildProcess sleeper({"sleep", "60"});
        const pid_t child = sleeper.Pid();
        if (write(report[1], &child, sizeof child) != sizeof child)
            _exit(1);
        for (;;)
            pause();
    }
    close(report[1]);
    pid_t child = -1;
    const bool told = read(report[0], &child, sizeof child) == sizeof child;
    close(report[0]);
    kill(stand, SIGKILL);
    waitpid(stand, nullptr, 0);
    ASSERT_TRUE(told) << "the stand-in could not start its program";

    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!Ended(child) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    const bool ended = Ended(child);
    if (!ended)
        kill(child, SIGKILL);
    EXPECT_TRUE(ended) << "the program outlived the process that started it";
}

TEST(ChildProcess, AProgramThatCannotStartIsReportedAndAStartedOneIsReadAndStopped)
{
    EXPECT_THROW(ChildProcess({"/nonexistent/program"}), std::runtime_error);
    EXPECT_THROW(ChildProcess({"no-such-program-on-the-path"}), std::runtime_error);

    ChildProcess echo({"sh", "-c", "echo ready; exec sleep 60"});
    EXPECT_EQ(echo.ReadLine(5s), std::optional<std::string>("ready"));
    const int status = echo.Stop();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(echo.Pid(), -1);
}

}  // namespace
}  // namespace pellor::test
