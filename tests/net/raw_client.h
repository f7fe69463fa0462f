#pragma once
// A test's client on a bare loopback socket, for what QTcpSocket cannot do: shut its sending
// side down and go on reading, or read nothing at all through a small receive buffer. Its
// connect completes in the server's backlog, without the event loop.
#include <QtGlobal>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

#include "net/loopback_client.h"

namespace pellor::test {

class RawClient
{
public:
    // receiveBuffer: SO_RCVBUF in bytes, 0 for the system's; from: the source address.
    explicit RawClient(quint16 port, int receiveBuffer = 0, const char* from = "127.0.0.1")
    {
        Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0)
            ::setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(Fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Connected = ::connect(Fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawClient() { ::close(Fd); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // Small writes only: the server is not read from while this blocks.
    bool Send(std::string_view bytes)
    {
        return ::send(Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    void EndInput() { ::shutdown(Fd, SHUT_WR); }

    // Reads, turning the event loop, until the server closes; false when it did not in time.
    bool ReadToEnd(int limitMs = 5000)
    {
        bool ended = false;
        TurnLoopUntil(
            [&] {
                char buffer[65536];
                for (;;) {
                    const ssize_t got = ::recv(Fd, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (got > 0) {
                        In.append(buffer, static_cast<size_t>(got));
                        continue;
                    }
                    ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
                    return ended;
                }
            },
            limitMs);
        return ended;
    }

    int Fd = -1;
    bool Connected = false;
    std::string In;
};

}  // namespace pellor::test
