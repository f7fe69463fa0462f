#pragma once
// The read-only NUT network server: text lines over TCP on the main thread's event loop. Each
// client's socket is read and written here without Qt's socket layer, so a client that ends its
// input still reads every answer. Received lines are answered a few at a time from a zero-timer,
// all clients in turn, so however many lines wait, the poll engine's tick is never held up.
#include <QByteArray>
#include <QHostAddress>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "feeds/feed_view.h"
#include "feeds/nut_reply.h"
#include "net/feed_server.h"
#include "net/login_guard.h"

class QSocketNotifier;

namespace pellor {

// What one client and all of them may take. Tests shorten the waits.
struct TNutServerLimits
{
    int MaxClients = 1024;
    // One host's upsmon holds one connection per watched unit; 64 leaves room for a host
    // watching a whole bus while no host can take every slot.
    int MaxPerPeer = 64;
    int MaxLineBytes = 512;
    // More request lines than this within one second is a flood, not a client.
    int MaxLinesPerSecond = 1000;
    // Replies a client does not read pile up; past this the client is dropped...
    int64_t MaxUnsentBytes = 4 * 1024 * 1024;
    // ...and past this for all clients together, the one with the most unread goes.
    int64_t MaxUnsentTotal = 16 * 1024 * 1024;
    // Lines answered per event-loop turn, over all clients.
    int LinesPerTurn = 32;
    // A client that has sent no line for this long is dropped: before it logged in...
    std::chrono::milliseconds IdleBeforeLogin{60 * 1000};
    // ...and after (upsmon asks every few seconds, POLLFREQ at most a minute or so in practice).
    std::chrono::milliseconds IdleAfterLogin{300 * 1000};
    TLoginGuard::Limits Logins;
    int AcceptRetryMs = TFeedServer::kAcceptRetryMs;
};

class TNutServer : public TFeedServer
{
    Q_OBJECT
public:
    static constexpr int kMaxClients = TNutServerLimits{}.MaxClients;
    static constexpr int kMaxPerPeer = TNutServerLimits{}.MaxPerPeer;
    static constexpr int kMaxLineBytes = TNutServerLimits{}.MaxLineBytes;
    static constexpr int kMaxLinesPerSecond = TNutServerLimits{}.MaxLinesPerSecond;
    static constexpr int64_t kMaxUnsentBytes = TNutServerLimits{}.MaxUnsentBytes;
    // Descriptors kept back from the client limit for the program's own files, port and pipes.
    static constexpr long kReservedDescriptors = 128;

    // facts: the version and credentials; the logins are the server's own. Raises the process's
    // soft limit of open files to its hard limit, and serves fewer clients when even that is short.
    TNutServer(std::function<TFeedView()> view, NutServerFacts facts, QObject* parent = nullptr,
               TNutServerLimits limits = {});
    ~TNutServer() override;

    int ClientCount() const override { return static_cast<int>(FClients.size()); }
    // Reply bytes answered but not yet taken by the clients' sockets, all clients together.
    int64_t UnsentBytes() const { return FUnsentTotal; }

private:
    using Clock = std::chrono::steady_clock;

    struct Client
    {
        int Fd = -1;
        QHostAddress Peer;
        NutSession Session;
        QSocketNotifier* ReadNote = nullptr;
        QSocketNotifier* WriteNote = nullptr;
        QByteArray In;    // received and not answered yet
        QByteArray Out;   // answered; the kernel has taken the first OutSent bytes
        qsizetype OutSent = 0;
        bool InputEnded = false;   // the client shut its sending side down
        bool Closing = false;      // after LOGOUT only the answers are left to send
        bool Queued = false;       // waits in FReady
        bool LoginWaited = false;  // the held login's wait is over
        Clock::time_point HeldUntil;
        Clock::time_point LastLine;
        Clock::time_point WindowStart;
        int LinesInWindow = 0;

        int64_t Unsent() const { return Out.size() - OutSent; }
    };

    int ClientsFrom(const QHostAddress& peer) const override;
    void Admit(int descriptor, const QHostAddress& peer) override;
    void Receive(uint64_t id);
    void Schedule(uint64_t id);
    void RunTurn();
    // Answers up to max lines of one client; returns how many.
    int Answer(uint64_t id, int max, std::optional<TFeedView>& view);
    void Send(uint64_t id);
    void FinishIfDone(uint64_t id);
    void Sweep();
    void Drop(uint64_t id, bool graceful = false);
    void KeepTotalUnsentWithinLimit();
    const NutServerFacts& FactsNow();

    std::function<TFeedView()> FView;
    NutServerFacts FFacts;
    NutServerFacts FFactsNow;
    bool FLoginsChanged = true;
    TNutServerLimits FLimits;
    TLoginGuard FLoginGuard;
    std::map<uint64_t, Client> FClients;
    uint64_t FNextId = 1;
    std::deque<uint64_t> FReady;
    int64_t FUnsentTotal = 0;
    QTimer FTurn;
    QTimer FSweep;
};

}  // namespace pellor
