#pragma once
// The abstract socket address a title's running instance listens on, and plain clients of it,
// for tests that stand in for another start or for someone squatting on the name.
#include "platform/single_instance.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pellor::test {

struct TInstanceAddress
{
    sockaddr_un Addr{};
    socklen_t Length = 0;
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&Addr); }
};

inline TInstanceAddress InstanceAddress(const std::string& title)
{
    TInstanceAddress a;
    a.Addr.sun_family = AF_UNIX;
    const std::string name = InstanceSocketName(title);
    std::copy(name.begin(), name.end(), a.Addr.sun_path + 1);
    a.Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return a;
}

// A client connected to the title's listener that has said nothing yet; -1 when the connect
// failed (nobody listens, or a non-blocking connect met a full backlog).
inline int ConnectSilently(const std::string& title, bool nonBlocking = false)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    const TInstanceAddress a = InstanceAddress(title);
    if (fd >= 0 && ::connect(fd, a.Get(), a.Length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace pellor::test
