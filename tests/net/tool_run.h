/*
 * Starts the program with posix_spawnp with its three standard streams on pipes, writes the given
 * input and closes stdin. It then polls stdout and stderr together until both reach end of file or
 * the time limit runs out, and kills the program in the latter case. The child is reaped with
 * waitpid on every path after a successful spawn, and only a normal exit gives a status other than
 * -1.
 */
#pragma once
// Runs a client program (upsc, curl, promtool) to its end within a time limit and keeps what it
// wrote on stdout and on stderr.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pellor::test {

struct ToolResult
{
    int Status = -1;   // exit status, -1 when it had to be killed or did not start
    std::string Out;   // stdout
    std::string Err;   // stderr
};

// input, when not empty, is written to the program's stdin.
inline ToolResult RunTool(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                          const std::string& input = {})
{
    ToolResult result;
    int out[2];
    int err[2];
    int in[2];
    if (pipe(out) != 0 || pipe(err) != 0 || pipe(in) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The child's copy of the stdin write end must be closed, or the program's stdin would never
    // reach end of file.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copies of the child's ends, so stdout and stderr read end of file once
    // the child has closed them.
    close(out[1]);
    close(err[1]);
    close(in[0]);
    if (rc != 0) {
        close(out[0]);
        close(err[0]);
        close(in[1]);
        return result;
    }
    // With SIGPIPE ignored, writing to a program that has already exited returns an error instead
    // of ending the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // The input goes out in one write before any output is read, and a failed write is recorded in
    // Out.
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0)
        result.Out = "(stdin not taken)";
    close(in[1]);
    const auto end = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.Out, &result.Err};
    int open = 2;
    while (open > 0) {
        // The poll timeout is whatever remains of the overall limit, so the deadline holds across
        // many reads.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            // Zero bytes or an error marks that stream finished, and setting its fd to -1 makes
            // poll skip it.
            if (n <= 0) {
                fds[i].fd = -1;
                --open;
            } else {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A killed program ends by a signal, so WIFEXITED is false and Status stays -1.
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace pellor::test
