#pragma once
// A helper program the test starts and stops: the UPS simulator, the monitor or socat. Its stdout
// can be read line by line; it is ended with SIGTERM (then SIGKILL) when the object goes, and
// with the test when the test is killed.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pellor::test {

// The program's full path when it is found on PATH.
inline std::optional<std::string> FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

class ChildProcess
{
public:
    // stderrFile, when given, receives the program's error stream (the simulator's trace). The
    // program dies with the thread that starts it, however that ends (a parent-death signal), so a
    // test killed outright leaves no simulator or monitor running: start it from the test's own
    // thread, never from a helper thread that ends first.
    explicit ChildProcess(const std::vector<std::string>& argv, const std::string& stderrFile = {})
    {
        // Everything the child needs is made before the fork: after it only system calls run.
        std::string program = argv.at(0);
        if (program.find('/') == std::string::npos)
            program = FindOnPath(program).value_or(program);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        int out[2];
        int failed[2];   // carries the child's errno when exec fails; closed by a successful exec
        if (pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        if (pipe2(failed, O_CLOEXEC) != 0) {
            close(out[0]);
            close(out[1]);
            throw std::runtime_error("pipe failed");
        }
        const pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            auto fail = [&] {
                const int error = errno;
                const ssize_t ignored = write(failed[1], &error, sizeof error);
                (void)ignored;
                _exit(127);
            };
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
                _exit(127);
            if (dup2(out[1], STDOUT_FILENO) < 0)
                fail();
            if (!stderrFile.empty()) {
                const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (err < 0 || dup2(err, STDERR_FILENO) < 0)
                    fail();
            }
            execve(program.c_str(), args.data(), environ);
            fail();
        }
        close(out[1]);
        close(failed[1]);
        int error = 0;
        const bool started = pid > 0 && read(failed[0], &error, sizeof error) == 0;
        close(failed[0]);
        if (!started) {
            close(out[0]);
            if (pid > 0)
                waitpid(pid, nullptr, 0);
            pid = -1;
            throw std::runtime_error("cannot start " + argv[0]);
        }
        stdoutFd = out[0];
    }
    ~ChildProcess()
    {
        Stop();
        if (stdoutFd >= 0)
            close(stdoutFd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its stdout, or nothing when none came in time.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        std::string line;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{stdoutFd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            char c;
            if (read(stdoutFd, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return line;
            line.push_back(c);
        }
        return std::nullopt;
    }

    // Its process id while it runs; -1 once it has been stopped.
    pid_t Pid() const { return pid; }

    // Sends a signal while it runs; false once it has been stopped.
    bool Signal(int number) { return pid > 0 && kill(pid, number) == 0; }

    // Waits for it to end by itself, without a signal; its exit status, or nothing when it still
    // runs after the limit (Stop then ends it).
    std::optional<int> WaitForExit(std::chrono::milliseconds limit)
    {
        if (pid <= 0)
            return exitStatus;
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid = -1;
        exitStatus = status;
        return status;
    }

    // SIGTERM, then SIGKILL if it has not ended within the limit; returns the exit status.
    int Stop(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        if (pid <= 0)
            return exitStatus;
        kill(pid, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid = -1;
        exitStatus = status;
        return status;
    }

private:
    pid_t pid = -1;
    int stdoutFd = -1;
    int exitStatus = 0;
};

// Waits until the path exists (a link another process creates); false when it did not in time.
inline bool WaitForPath(const std::filesystem::path& path, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    std::error_code ec;
    while (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace pellor::test
