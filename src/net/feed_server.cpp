/*
 * Screens each accepted connection before any Qt socket exists for it. The TListener override
 * passes the raw descriptor to Accept, which closes it when a client limit is reached or the peer
 * is unknown. Otherwise Accept makes it non-blocking and close-on-exec and hands it to the
 * subclass's Admit. Accept errors other than temporary ones are warned about at most once a
 * minute, and accepting resumes after FAcceptRetryMs.
 */
#include "net/feed_server.h"

#include <QTimer>
#include <chrono>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/listen_address.h"

namespace pellor {

namespace {

// An IPv4-mapped IPv6 peer is turned into its IPv4 form so that per-peer counts match; a failed
// getpeername gives a null address, which Accept rejects.
QHostAddress PeerOf(int descriptor)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : peer;
}

}  // namespace

TFeedServer::TFeedServer(int maxClients, int maxPerPeer, QObject* parent)
    : QObject(parent), FMaxClients(maxClients), FMaxPerPeer(maxPerPeer)
{
    connect(&FListener, &QTcpServer::acceptError, this, &TFeedServer::AcceptFailed);
}

QString TFeedServer::Listen(const QString& address, int port)
{
    return ListenOn(FListener, address, port);
}

void TFeedServer::SetClientLimits(int maxClients, int maxPerPeer)
{
    FMaxClients = maxClients;
    FMaxPerPeer = maxPerPeer;
}

void TFeedServer::Accept(int descriptor)
{
    const QHostAddress peer = PeerOf(descriptor);
    // The counts exclude this connection: with maxPerPeer 2 and two clients already from one host,
    // a third from it is closed.
    if (ClientCount() >= FMaxClients || peer.isNull() || ClientsFrom(peer) >= FMaxPerPeer) {
        ::close(descriptor);
        return;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    Admit(descriptor, peer);
}

void TFeedServer::AcceptFailed(QAbstractSocket::SocketError error)
{
    // Qt stops accepting for good after such an error (no descriptor left, no memory); the
    // connections wait in the backlog meanwhile and are taken once descriptors are free again.
    if (error == QAbstractSocket::TemporaryError)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!FAcceptWarned || now - FAcceptWarnedAt >= std::chrono::minutes(1)) {
        FAcceptWarned = true;
        FAcceptWarnedAt = now;
        qWarning("pellor5000: a feed server on port %u cannot accept a connection (%s); trying again in %d ms",
                 unsigned(FListener.serverPort()), qUtf8Printable(FListener.errorString()), FAcceptRetryMs);
    }
    QTimer::singleShot(FAcceptRetryMs, this, [this] { FListener.resumeAccepting(); });
}

}  // namespace pellor
