#pragma once
// The Prometheus endpoint: GET /metrics over HTTP on the main thread's event loop. One request
// per connection; the text is built from a fresh view of the bus when the request is complete.
#include <functional>
#include <map>

#include "feeds/feed_view.h"
#include "net/feed_server.h"

class QTcpSocket;
class QTimer;

namespace pellor {

class TMetricsServer : public TFeedServer
{
    Q_OBJECT
public:
    static constexpr int kMaxClients = 16;
    // One host (a Prometheus server scrapes over one connection) never takes more than this.
    static constexpr int kMaxPerPeer = 4;
    static constexpr int kMaxHeadBytes = 8192;
    // A client that has not sent its whole request by then is dropped (slow senders hold slots).
    static constexpr int kRequestTimeoutMs = 5000;

    // requestTimeoutMs: tests shorten it.
    explicit TMetricsServer(std::function<TFeedView()> view, QObject* parent = nullptr,
                            int requestTimeoutMs = kRequestTimeoutMs);
    ~TMetricsServer() override;

    int ClientCount() const override { return static_cast<int>(FClients.size()); }

private:
    struct Client
    {
        QByteArray Head;
        QTimer* Deadline = nullptr;
        QHostAddress Peer;
    };

    int ClientsFrom(const QHostAddress& peer) const override;
    void Admit(int descriptor, const QHostAddress& peer) override;
    void Serve(QTcpSocket* socket);
    void Drop(QTcpSocket* socket);
    void Forget(QTcpSocket* socket);

    std::function<TFeedView()> FView;
    int FRequestTimeoutMs;
    std::map<QTcpSocket*, Client> FClients;
};

}  // namespace pellor
