#pragma once
// The read-only NUT network server: text lines over TCP on the main thread's event loop. Each
// request is answered at once from a fresh view of the bus; nothing here waits.
#include <chrono>
#include <functional>
#include <map>

#include "feeds/feed_view.h"
#include "feeds/nut_reply.h"
#include "net/feed_server.h"

class QTcpSocket;

namespace pellor {

class TNutServer : public TFeedServer
{
    Q_OBJECT
public:
    static constexpr int kMaxClients = 64;
    static constexpr int kMaxLineBytes = 512;
    // More request lines than this within one second is a flood, not a client.
    static constexpr int kMaxLinesPerSecond = 1000;
    // Replies a client does not read pile up here; past this the client is dropped.
    static constexpr qint64 kMaxUnsentBytes = 4 * 1024 * 1024;

    // facts: the version and credentials; the logins are the server's own.
    TNutServer(std::function<TFeedView()> view, NutServerFacts facts, QObject* parent = nullptr);
    ~TNutServer() override;

    int ClientCount() const override { return static_cast<int>(FClients.size()); }

private:
    struct Client
    {
        NutSession Session;
        QByteArray Pending;   // received bytes without a line end yet
        std::chrono::steady_clock::time_point WindowStart;
        int LinesInWindow = 0;
    };

    void Admit(QTcpSocket* socket) override;
    void Serve(QTcpSocket* socket);
    void Drop(QTcpSocket* socket);
    NutServerFacts FactsNow() const;

    std::function<TFeedView()> FView;
    NutServerFacts FFacts;
    std::map<QTcpSocket*, Client> FClients;
};

}  // namespace pellor
