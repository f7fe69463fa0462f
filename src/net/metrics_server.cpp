/*
 * Serves one HTTP request per socket handed over by the TFeedServer base through Admit. Each
 * socket sits in FClients with its partial request head and a single-shot deadline. Serve gathers
 * bytes until a blank line, answers from a freshly built view and closes. Drop aborts on timeout,
 * disconnect or an oversized head. Forget removes the bookkeeping and this object's signal
 * connections, so later signals of a closing socket reach neither Serve nor Drop.
 */
#include "net/metrics_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <unistd.h>

#include "feeds/metrics_http.h"
#include "feeds/metrics_text.h"

namespace pellor {

TMetricsServer::TMetricsServer(std::function<TFeedView()> view, QObject* parent, int requestTimeoutMs)
    : TFeedServer(kMaxClients, kMaxPerPeer, parent), FView(std::move(view)), FRequestTimeoutMs(requestTimeoutMs)
{
}

TMetricsServer::~TMetricsServer()
{
    for (auto& [socket, client] : FClients) {
        // Cut first so socket signals during teardown cannot call back into an object being
        // destroyed.
        socket->disconnect(this);
        delete client.Deadline;
    }
}

int TMetricsServer::ClientsFrom(const QHostAddress& peer) const
{
    int count = 0;
    for (const auto& [socket, client] : FClients)
        count += client.Peer == peer ? 1 : 0;
    return count;
}

void TMetricsServer::Admit(int descriptor, const QHostAddress& peer)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    Client& client = FClients[socket];
    client.Peer = peer;
    client.Deadline = new QTimer(this);
    client.Deadline->setSingleShot(true);
    // The deadline starts at accept and is not restarted by data, so a client trickling bytes is
    // still dropped after FRequestTimeoutMs in all.
    connect(client.Deadline, &QTimer::timeout, this, [this, socket] { Drop(socket); });
    client.Deadline->start(FRequestTimeoutMs);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
}

void TMetricsServer::Serve(QTcpSocket* socket)
{
    const auto found = FClients.find(socket);
    if (found == FClients.end())
        return;
    Client& client = found->second;
    // The read is capped so Head never exceeds kMaxHeadBytes + 4, leaving room for the terminator
    // after a full-size head. For example, with 8000 bytes held, at most 196 more are read.
    client.Head += socket->read(kMaxHeadBytes + 4 - client.Head.size());
    qsizetype end = client.Head.indexOf("\r\n\r\n");
    if (end < 0)
        end = client.Head.indexOf("\n\n");
    if (end < 0) {
        // A head exactly at the cap may still end; only one past it is dropped.
        if (client.Head.size() > kMaxHeadBytes)
            Drop(socket);
        return;
    }
    const std::string head(client.Head.constData(), static_cast<size_t>(end));
    const std::string response = AnswerMetricsRequest(head, [this] { return BuildMetricsText(FView()); });
    // Forgotten before writing, so the disconnect this close causes cannot reach Drop, whose abort
    // would throw the response away.
    Forget(socket);
    socket->write(response.data(), static_cast<qint64>(response.size()));
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();   // after the response is sent
    // An already unconnected socket still gets deleted here.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void TMetricsServer::Forget(QTcpSocket* socket)
{
    const auto found = FClients.find(socket);
    if (found == FClients.end())
        return;
    found->second.Deadline->stop();
    found->second.Deadline->deleteLater();
    FClients.erase(found);
    socket->disconnect(this);
}

void TMetricsServer::Drop(QTcpSocket* socket)
{
    // Deadline and disconnect can both fire for one socket; the second call finds nothing and
    // returns.
    if (FClients.count(socket) == 0)
        return;
    Forget(socket);
    socket->abort();
    socket->deleteLater();
}

}  // namespace pellor
