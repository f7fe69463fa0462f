#include "net/feed_server.h"

#include <QTcpSocket>

#include "net/listen_address.h"

namespace pellor {

TFeedServer::TFeedServer(int maxClients, QObject* parent) : QObject(parent), FMaxClients(maxClients)
{
    connect(&FServer, &QTcpServer::newConnection, this, &TFeedServer::Accept);
}

QString TFeedServer::Listen(const QString& address, int port)
{
    return ListenOn(FServer, address, port);
}

void TFeedServer::Accept()
{
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        if (ClientCount() >= FMaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Admit(socket);
    }
}

}  // namespace pellor
