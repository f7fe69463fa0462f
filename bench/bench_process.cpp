/*
 * Process helpers shared by the benchmarks, built on POSIX and Linux calls. StartProgram prepares
 * argv and the child's environment before forking, so the child runs only system calls. A failed
 * exec is reported back through a close-on-exec pipe. Every error path goes through Fail, which
 * ends the bench with status 2.
 */
#include "bench_process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

void Fail(const std::string& what)
{
    // program_invocation_short_name is the GNU name of the running program without its directory,
    // and exit, unlike _exit, flushes stdio before ending.
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(2);
}

namespace {

// This bench's environment with the entries of env set or unset.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& env)
{
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e)
        entries.emplace_back(*e);
    for (const std::string& change : env) {
        // A bare NAME has no '=', so find gives npos and the prefix becomes NAME plus '='.
        // "LANG=C" replaces any LANG=... entry, while "LANG" only drops it. A later change to the
        // same name wins.
        const size_t equals = change.find('=');
        const std::string name = change.substr(0, equals) + "=";
        std::erase_if(entries, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        if (equals != std::string::npos)
            entries.push_back(change);
    }
    return entries;
}

}  // namespace

pid_t StartProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, int out, int err)
{
    // Everything the child needs is made before the fork: after it only system calls run.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> entries = ChildEnvironment(env);
    std::vector<char*> envp;
    for (const std::string& e : entries)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int failed[2];   // carries the child's errno when exec fails; closed by a successful exec
    // Close-on-exec makes a successful exec close the child's write end, so the parent's read sees
    // end of file.
    if (pipe2(failed, O_CLOEXEC) != 0)
        Fail(std::string("pipe: ") + std::strerror(errno));
    // Or the child's copy of the bench's pending lines could be written twice.
    std::fflush(stdout);
    std::fflush(stderr);
    // Taken before fork: if the bench dies before prctl takes effect, the child's parent id no
    // longer matches and the child quits.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        Fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(127);
        if ((out >= 0 && dup2(out, STDOUT_FILENO) < 0) || (err >= 0 && dup2(err, STDERR_FILENO) < 0))
            _exit(127);
        execvpe(argv[0], argv.data(), envp.data());
        const int error = errno;
        const ssize_t ignored = write(failed[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    // The parent's own write end must go, or read would never see end of file and would block.
    close(failed[1]);
    int error = 0;
    // Zero bytes read means exec closed the pipe; bytes read are the child's errno.
    const bool started = read(failed[0], &error, sizeof error) == 0;
    close(failed[0]);
    if (!started) {
        waitpid(pid, nullptr, 0);
        Fail("cannot start " + args[0] + ": " + std::strerror(error));
    }
    return pid;
}

int FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port stays zero from the value-initialisation, so bind lets the kernel pick a free one,
    // and getsockname reads it back in network order.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        Fail("no free loopback port");
    close(fd);
    return ntohs(addr.sin_port);
}

void StopProcess(pid_t pid)
{
    kill(pid, SIGTERM);
    // 100 polls, 100 ms apart, give the program about ten seconds to exit after SIGTERM.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out)
        Fail("cannot write " + path);
}

double CpuSeconds(pid_t pid)
{
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
        Fail("process " + std::to_string(pid) + " is gone");
    // For example, 2 s and 500000000 ns give 2.5.
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

std::string OptionValue(int argc, char** argv, int& i)
{
    // An option given as the last argument has no value: with argc 3 and i 2, i + 1 is 3.
    if (i + 1 >= argc)
        Fail(std::string(argv[i]) + " needs a value");
    return argv[++i];
}
