#include "platform/single_instance.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pellor {

namespace {

const char kRequest[] = "activate\n";
const char kAnswer[] = "ok\n";

// The abstract address for a title; its length goes with it because abstract names are not
// NUL-terminated.
socklen_t MakeAddress(const std::string& title, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::string name = InstanceSocketName(title);
    const size_t room = sizeof addr.sun_path - 1;   // byte 0 stays NUL: the abstract namespace
    if (name.size() > room)
        name.resize(room);
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool PeerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// Reads until a newline, the peer closes, the buffer fills or timeoutMs passes.
std::string ReadLine(int fd, int timeoutMs)
{
    std::string line;
    char buffer[64];
    while (line.size() < sizeof buffer && line.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer - line.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        line.append(buffer, static_cast<size_t>(n));
    }
    return line;
}

bool SendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string InstanceSocketName(const std::string& title)
{
    return "pellor-instance/" + std::to_string(::getuid()) + "/" + title;
}

InstanceListener::InstanceListener(const std::string& title)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    sockaddr_un addr;
    const socklen_t len = MakeAddress(title, addr);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

InstanceListener::~InstanceListener()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool InstanceListener::AcceptActivation()
{
    if (fd_ < 0)
        return false;
    const int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0)
        return false;
    bool activate = false;
    // Abstract names have no file permissions; only the same user may bring the window up.
    if (PeerIsSameUser(conn) && ReadLine(conn, 500) == kRequest)
        activate = SendAll(conn, kAnswer, sizeof kAnswer - 1);
    ::close(conn);
    return activate;
}

bool ActivateRunningInstance(const std::string& title, int timeoutMs)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr;
    const socklen_t len = MakeAddress(title, addr);
    bool answered = false;
    // Another user could bind our name first; such a listener must not make us quit.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0 && PeerIsSameUser(fd) &&
        SendAll(fd, kRequest, sizeof kRequest - 1))
        answered = ReadLine(fd, timeoutMs) == kAnswer;
    ::close(fd);
    return answered;
}

}  // namespace pellor
