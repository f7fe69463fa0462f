#include "net/nut_server.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace pellor {

TNutServer::TNutServer(std::function<TFeedView()> view, NutServerFacts facts, QObject* parent)
    : TFeedServer(kMaxClients, parent), FView(std::move(view)), FFacts(std::move(facts))
{
}

TNutServer::~TNutServer()
{
    // The sockets are children of the server object and go with it; nothing may call back.
    for (auto& [socket, client] : FClients)
        socket->disconnect(this);
}

void TNutServer::Admit(QTcpSocket* socket)
{
    Client& client = FClients[socket];
    client.Session.Address = socket->peerAddress().toString().toStdString();
    client.WindowStart = std::chrono::steady_clock::now();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
}

NutServerFacts TNutServer::FactsNow() const
{
    NutServerFacts facts = FFacts;
    for (const auto& [socket, client] : FClients)
        if (!client.Session.LoggedInTo.empty())
            facts.Logins.emplace_back(client.Session.LoggedInTo, client.Session.Address);
    return facts;
}

void TNutServer::Serve(QTcpSocket* socket)
{
    const auto found = FClients.find(socket);
    if (found == FClients.end())
        return;
    Client& client = found->second;
    client.Pending += socket->readAll();

    const auto now = std::chrono::steady_clock::now();
    if (now - client.WindowStart >= std::chrono::seconds(1)) {
        client.WindowStart = now;
        client.LinesInWindow = 0;
    }
    // One view for all the lines that came together: they see the same bus.
    bool haveView = false;
    TFeedView view;
    QByteArray out;
    bool close = false;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = client.Pending.indexOf('\n', start);
        if (end < 0)
            break;
        if (end - start > kMaxLineBytes || ++client.LinesInWindow > kMaxLinesPerSecond) {
            Drop(socket);
            return;
        }
        if (!haveView) {
            view = FView();
            haveView = true;
        }
        const std::string line(client.Pending.constData() + start, static_cast<size_t>(end - start));
        start = end + 1;
        const NutServerFacts facts = FactsNow();
        const NutReply reply = BuildNutReply(ParseNutLine(line), client.Session, view, facts);
        for (const std::string& text : reply.Lines) {
            out.append(text.data(), static_cast<qsizetype>(text.size()));
            out.append('\n');
        }
        if (reply.Close) {
            close = true;
            break;
        }
    }
    client.Pending.remove(0, start);
    if (!close && client.Pending.size() > kMaxLineBytes) {
        Drop(socket);
        return;
    }
    if (!out.isEmpty())
        socket->write(out);
    if (socket->bytesToWrite() > kMaxUnsentBytes) {
        Drop(socket);
        return;
    }
    if (close) {
        FClients.erase(socket);
        socket->disconnect(this);
        socket->disconnectFromHost();   // sends what is written first
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
    }
}

void TNutServer::Drop(QTcpSocket* socket)
{
    if (FClients.erase(socket) == 0)
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

}  // namespace pellor
