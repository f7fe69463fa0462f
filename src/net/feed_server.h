#pragma once
// A TCP server of the network feeds, on the main thread's event loop, that serves at most a
// fixed number of clients at once: one more is closed as soon as it connects.
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

namespace pellor {

class TFeedServer : public QObject
{
    Q_OBJECT
public:
    TFeedServer(int maxClients, QObject* parent);

    // Empty when listening, otherwise why not.
    QString Listen(const QString& address, int port);
    quint16 Port() const { return FServer.serverPort(); }
    virtual int ClientCount() const = 0;

protected:
    // A client within the limit; the server that admits it serves and closes it from here on.
    virtual void Admit(QTcpSocket* socket) = 0;

private:
    void Accept();

    QTcpServer FServer;
    int FMaxClients;
};

}  // namespace pellor
