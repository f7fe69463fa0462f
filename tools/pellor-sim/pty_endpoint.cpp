/*
 * Owns the master side of one pseudo-terminal whose slave side the monitor opens as its port.
 * OpenMaster makes a fresh pair in raw, non-blocking form. Drop closes the master, and Restore
 * makes a new pair and points the same link at it. While dropped, Read only sleeps out its timeout
 * and Write fails, so neither touches a closed descriptor.
 */
#include "pty_endpoint.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace pellor::sim {

namespace {

// Appends the text for the current errno, so it has to be built right after the failing call,
// before anything else can change errno.
std::runtime_error SystemError(const std::string& what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

PtyEndpoint::PtyEndpoint()
{
    OpenMaster();
}

void PtyEndpoint::OpenMaster()
{
    FMaster = posix_openpt(O_RDWR | O_NOCTTY);
    if (FMaster < 0)
        throw SystemError("posix_openpt");
    char name[128] = {};
    // Any failure among the three setup steps releases the master before throwing, so a failed
    // constructor leaves no descriptor open.
    if (grantpt(FMaster) != 0 || unlockpt(FMaster) != 0 || ptsname_r(FMaster, name, sizeof name) != 0) {
        close(FMaster);
        throw SystemError("pseudo-terminal setup");
    }
    FSlavePath = name;

    // Raw line discipline from the start, so nothing is echoed or cooked before the monitor
    // configures the port itself.
    const int slave = open(name, O_RDWR | O_NOCTTY);
    // A slave that cannot be opened here is not fatal; the pair then keeps its default line
    // settings.
    if (slave >= 0) {
        termios t{};
        if (tcgetattr(slave, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(slave, TCSANOW, &t);
        }
        close(slave);
    }
    // Non-blocking, so a write that the slave's holder is not draining comes back to Write's wait
    // loop instead of stalling the simulator.
    fcntl(FMaster, F_SETFL, fcntl(FMaster, F_GETFL) | O_NONBLOCK);
}

PtyEndpoint::~PtyEndpoint()
{
    if (!FLinkPath.empty())
        unlink(FLinkPath.c_str());
    if (FMaster >= 0)
        close(FMaster);
}

void PtyEndpoint::Link(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path p(path);
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    std::error_code ec;
    // Only a symbolic link may be replaced; a real file or directory at the path stops with an
    // error.
    if (fs::exists(fs::symlink_status(p, ec)) && !fs::is_symlink(fs::symlink_status(p, ec)))
        throw std::runtime_error(path + " exists and is no link");
    fs::path temp = p;
    // The new link is made under a sibling name and then renamed over the old one, and rename
    // replaces its target in one step.
    temp += ".new";
    fs::remove(temp, ec);
    fs::create_symlink(FSlavePath, temp);
    fs::rename(temp, p);
    FLinkPath = path;
}

void PtyEndpoint::Drop()
{
    if (FMaster < 0)
        return;
    close(FMaster);
    FMaster = -1;
}

void PtyEndpoint::Restore()
{
    if (FMaster >= 0)
        return;
    OpenMaster();
    if (!FLinkPath.empty())
        Link(FLinkPath);
}

bool PtyEndpoint::Read(std::vector<uint8_t>& out, int timeoutMs)
{
    if (FMaster < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }
    pollfd pfd{FMaster, POLLIN, 0};
    const int r = poll(&pfd, 1, timeoutMs);
    if (r <= 0)
        return true; // timeout or a signal: nothing new
    if (pfd.revents & POLLIN) {
        uint8_t buf[512];
        const ssize_t n = read(FMaster, buf, sizeof buf);
        if (n > 0) {
            out.insert(out.end(), buf, buf + n);
            return true;
        }
    }
    if (pfd.revents & (POLLHUP | POLLERR)) {
        // No slave open: the master reports a hang-up until someone opens it; don't spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }
    return true;
}

bool PtyEndpoint::Write(const std::vector<uint8_t>& bytes)
{
    if (FMaster < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(FMaster, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // EAGAIN means the slave side's buffer is full and EINTR an interrupted call; either way
        // it waits up to 100 ms for room and retries from where it stopped.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd pfd{FMaster, POLLOUT, 0};
            poll(&pfd, 1, 100);
            continue;
        }
        // A zero-byte write or any other error gives up with the rest unsent.
        return false;
    }
    return true;
}

} // namespace pellor::sim
