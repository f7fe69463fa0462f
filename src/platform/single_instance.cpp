#include "platform/single_instance.h"

#include <cerrno>
#include <chrono>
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

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for events on fd until the deadline; false when they did not come in time.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, MsLeft(deadline));
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0 && (p.revents & events) != 0;
    }
}

// Reads until a newline, the peer closes, the buffer fills or the deadline passes.
std::string ReadLine(int fd, Clock::time_point deadline)
{
    std::string line;
    char buffer[64];
    while (line.size() < sizeof buffer && line.find('\n') == std::string::npos) {
        if (!WaitFor(fd, POLLIN, deadline))
            break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer - line.size(), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        line.append(buffer, static_cast<size_t>(n));
    }
    return line;
}

// Connects without waiting longer than the deadline: a listener whose backlog is full (one
// that never accepts) is no instance of ours.
bool ConnectBy(int fd, const sockaddr_un& addr, socklen_t len, Clock::time_point deadline)
{
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0)
        return true;
    if (errno != EINPROGRESS && errno != EINTR)
        return false;
    if (!WaitFor(fd, POLLOUT, deadline))
        return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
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
    FDescriptor = fd;
}

InstanceListener::~InstanceListener()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
}

InstanceClient::~InstanceClient()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
}

InstanceClient::TState InstanceClient::Read()
{
    char buffer[64];
    for (;;) {
        const ssize_t n = ::recv(FDescriptor, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return TState::Waiting;
        if (n <= 0)
            return TState::Refused;
        FReceived.append(buffer, static_cast<size_t>(n));
        const std::string request = kRequest;
        if (FReceived == request)
            // A fresh socket's send buffer is empty: these few bytes never wait.
            return SendAll(FDescriptor, kAnswer, sizeof kAnswer - 1) ? TState::Activate : TState::Refused;
        if (FReceived.size() >= request.size() || request.compare(0, FReceived.size(), FReceived) != 0)
            return TState::Refused;
    }
}

std::unique_ptr<InstanceClient> InstanceListener::Accept()
{
    if (FDescriptor < 0)
        return nullptr;
    const int conn = ::accept4(FDescriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (conn < 0)
        return nullptr;
    auto client = std::make_unique<InstanceClient>(conn);
    // Abstract names have no file permissions; only the same user may bring the window up.
    if (!PeerIsSameUser(conn))
        return nullptr;
    return client;
}

bool ActivateRunningInstance(const std::string& title, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr;
    const socklen_t len = MakeAddress(title, addr);
    bool answered = false;
    // Another user could bind our name first; such a listener must not make us quit, and
    // nothing it says is read.
    if (ConnectBy(fd, addr, len, deadline) && PeerIsSameUser(fd) && SendAll(fd, kRequest, sizeof kRequest - 1))
        answered = ReadLine(fd, deadline) == kAnswer;
    ::close(fd);
    return answered;
}

}  // namespace pellor
