#pragma once
// A TCP server of the network feeds, on the main thread's event loop, that serves at most a
// fixed number of clients at once and at most a fixed share of them from one peer address: one
// more is closed as soon as it connects, so one host cannot take every slot.
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <chrono>

namespace pellor {

class TFeedServer : public QObject
{
    Q_OBJECT
public:
    // When accepting fails for want of descriptors or memory, the server listens again after this.
    static constexpr int kAcceptRetryMs = 1000;

    TFeedServer(int maxClients, int maxPerPeer, QObject* parent);

    // Empty when listening, otherwise why not.
    QString Listen(const QString& address, int port);
    quint16 Port() const { return FListener.serverPort(); }
    virtual int ClientCount() const = 0;
    int MaxClients() const { return FMaxClients; }
    int MaxPerPeer() const { return FMaxPerPeer; }

protected:
    void SetClientLimits(int maxClients, int maxPerPeer);
    void SetAcceptRetryMs(int ms) { FAcceptRetryMs = ms; }
    // The clients served now whose peer is this address.
    virtual int ClientsFrom(const QHostAddress& peer) const = 0;
    // A connection within the limits, non-blocking; the server that admits it owns the
    // descriptor from here on, serves it and closes it. peer is the IPv4 address for an
    // IPv4-mapped one, so one host counts as one peer on a dual-stack listener.
    virtual void Admit(int descriptor, const QHostAddress& peer) = 0;

private:
    // Hands the accepted descriptors over before any socket object is made for them.
    class TListener : public QTcpServer
    {
    public:
        explicit TListener(TFeedServer& owner) : FOwner(owner) {}

    protected:
        void incomingConnection(qintptr descriptor) override { FOwner.Accept(static_cast<int>(descriptor)); }

    private:
        TFeedServer& FOwner;
    };

    void Accept(int descriptor);
    void AcceptFailed(QAbstractSocket::SocketError error);

    TListener FListener{*this};
    int FMaxClients;
    int FMaxPerPeer;
    int FAcceptRetryMs = kAcceptRetryMs;
    bool FAcceptWarned = false;   // once a minute is enough for the journal
    std::chrono::steady_clock::time_point FAcceptWarnedAt;
};

}  // namespace pellor
