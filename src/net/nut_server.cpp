#include "net/nut_server.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/open_file_limit.h"

namespace pellor {

namespace {

// Read at most this much at once; a client with this much unanswered is not read until it
// has been answered (its own socket buffers the rest, and it waits as a blocking client would).
constexpr qsizetype kReadChunk = 16 * 1024;
constexpr qsizetype kMaxUnanswered = 16 * 1024;
// A socket's send buffer (the kernel doubles it): far more than any answer.
constexpr int kSendBuffer = 64 * 1024;
// Lines of one client answered before the next client's turn.
constexpr int kLinesPerClientPass = 4;

bool IsLogin(const NutRequest& request)
{
    return !request.Words.empty() && request.Words[0].size() == 5 &&
           std::equal(request.Words[0].begin(), request.Words[0].end(), "LOGIN",
                      [](char a, char b) { return (a & ~0x20) == b; });
}

std::chrono::milliseconds SweepInterval(const TNutServerLimits& limits)
{
    const auto shortest = std::min(limits.IdleBeforeLogin, limits.IdleAfterLogin);
    return std::clamp(shortest / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(5000));
}

}  // namespace

TNutServer::TNutServer(std::function<TFeedView()> view, NutServerFacts facts, QObject* parent,
                       TNutServerLimits limits)
    : TFeedServer(limits.MaxClients, limits.MaxPerPeer, parent),
      FView(std::move(view)),
      FFacts(std::move(facts)),
      FLimits(limits),
      FLoginGuard(limits.Logins)
{
    // Every client holds a descriptor. The usual soft limit of 1024 would leave too few, and
    // the hard limit (524288 under systemd) is ours to take; whatever it is bounds the clients.
    const long files = RaiseOpenFileLimit();
    const long room = files - kReservedDescriptors;
    if (files > 0 && room < FLimits.MaxClients) {
        FLimits.MaxClients = static_cast<int>(std::max(1L, room));
        qWarning("pellor5000: NUT server: the open file limit (%ld) leaves room for %d clients only", files,
                 FLimits.MaxClients);
    }
    SetClientLimits(FLimits.MaxClients, FLimits.MaxPerPeer);
    SetAcceptRetryMs(FLimits.AcceptRetryMs);
    FTurn.setSingleShot(true);
    FTurn.setInterval(0);
    connect(&FTurn, &QTimer::timeout, this, &TNutServer::RunTurn);
    FSweep.setInterval(SweepInterval(FLimits));
    connect(&FSweep, &QTimer::timeout, this, &TNutServer::Sweep);
}

TNutServer::~TNutServer()
{
    for (auto& [id, client] : FClients) {
        delete client.ReadNote;
        delete client.WriteNote;
        ::close(client.Fd);
    }
}

int TNutServer::ClientsFrom(const QHostAddress& peer) const
{
    int count = 0;
    for (const auto& [id, client] : FClients)
        count += client.Peer == peer ? 1 : 0;
    return count;
}

// Admitting runs right after the process was short of descriptors, and the undefined-behaviour
// sanitizer's type check needs a pipe of its own to read an object's type: it would take every
// notifier made here for a bad object. The check is left out of this function only.
__attribute__((no_sanitize("vptr"))) void TNutServer::Admit(int descriptor, const QHostAddress& peer)
{
    // Each answer goes out in one write; nothing is gained by waiting for more.
    const int one = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The kernel would let a client that never reads hold megabytes of our replies; the cap on
    // unsent replies is only worth something if the kernel's share is small too.
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
    const uint64_t id = FNextId++;
    Client& client = FClients[id];
    client.Fd = descriptor;
    client.Peer = peer;
    client.Session.Address = peer.toString().toStdString();
    client.LastLine = client.WindowStart = Clock::now();
    client.ReadNote = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    client.WriteNote = new QSocketNotifier(descriptor, QSocketNotifier::Write, this);
    client.WriteNote->setEnabled(false);
    connect(client.ReadNote, &QSocketNotifier::activated, this, [this, id] { Receive(id); });
    connect(client.WriteNote, &QSocketNotifier::activated, this, [this, id] {
        Send(id);
        FinishIfDone(id);
    });
    if (!FSweep.isActive())
        FSweep.start();
}

void TNutServer::Receive(uint64_t id)
{
    const auto found = FClients.find(id);
    if (found == FClients.end())
        return;
    Client& client = found->second;
    int lines = 0;
    while (client.In.size() < kMaxUnanswered) {
        char buffer[kReadChunk];
        const ssize_t got = ::recv(client.Fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            const QByteArrayView chunk(buffer, got);
            lines += static_cast<int>(chunk.count('\n'));
            if (!client.Closing)   // nothing after LOGOUT is answered
                client.In.append(chunk);
            continue;
        }
        if (got == 0) {
            client.InputEnded = true;
            client.ReadNote->setEnabled(false);
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        Drop(id);
        return;
    }
    if (client.In.size() >= kMaxUnanswered)
        client.ReadNote->setEnabled(false);   // read again once answered

    const auto now = Clock::now();
    if (now - client.WindowStart >= std::chrono::seconds(1)) {
        client.WindowStart = now;
        client.LinesInWindow = 0;
    }
    client.LinesInWindow += lines;
    const qsizetype lastEnd = client.In.lastIndexOf('\n');
    if (client.LinesInWindow > FLimits.MaxLinesPerSecond || client.In.size() - (lastEnd + 1) > FLimits.MaxLineBytes) {
        Drop(id);
        return;
    }
    if (lines > 0)
        client.LastLine = now;
    if (lastEnd >= 0 || client.InputEnded)
        Schedule(id);
}

void TNutServer::Schedule(uint64_t id)
{
    const auto found = FClients.find(id);
    if (found == FClients.end() || found->second.Queued)
        return;
    found->second.Queued = true;
    FReady.push_back(id);
    if (!FTurn.isActive())
        FTurn.start();
}

void TNutServer::RunTurn()
{
    // One view for all the lines of a turn: they see the same bus.
    std::optional<TFeedView> view;
    int budget = FLimits.LinesPerTurn;
    while (budget > 0 && !FReady.empty()) {
        const uint64_t id = FReady.front();
        FReady.pop_front();
        const auto found = FClients.find(id);
        if (found == FClients.end())
            continue;
        found->second.Queued = false;
        budget -= Answer(id, std::min(budget, kLinesPerClientPass), view);
    }
    if (!FReady.empty())
        FTurn.start();
}

int TNutServer::Answer(uint64_t id, int max, std::optional<TFeedView>& view)
{
    Client* client = &FClients.at(id);
    const auto now = Clock::now();
    int answered = 0;
    qsizetype start = 0;
    bool more = false;
    while (!client->Closing) {
        const qsizetype end = client->In.indexOf('\n', start);
        if (end < 0)
            break;
        if (answered == max || now < client->HeldUntil) {
            more = now >= client->HeldUntil;
            break;
        }
        if (end - start > FLimits.MaxLineBytes) {
            Drop(id);
            return answered;
        }
        const std::string line(client->In.constData() + start, static_cast<size_t>(end - start));
        const NutRequest request = ParseNutLine(line);
        const bool login = IsLogin(request);
        if (login && !client->LoginWaited) {
            const auto delay = FLoginGuard.DelayFor(client->Session.Address, now);
            if (delay.count() > 0) {
                client->HeldUntil = now + delay;
                client->LoginWaited = true;
                QTimer::singleShot(delay, this, [this, id] { Schedule(id); });
                break;
            }
        }
        client->LoginWaited = false;
        start = end + 1;
        ++answered;
        if (!view)
            view = FView();
        const std::string before = client->Session.LoggedInTo;
        const NutReply reply = BuildNutReply(request, client->Session, *view, FactsNow());
        if (client->Session.LoggedInTo != before)
            FLoginsChanged = true;
        if (login) {
            const bool denied = !reply.Lines.empty() && reply.Lines.front() == "ERR ACCESS-DENIED";
            if (denied || client->Session.LoggedInTo != before) {
                const std::string note = FLoginGuard.Note(client->Session.Address, !denied, now);
                if (!note.empty())
                    qWarning("pellor5000: %s", note.c_str());
            }
        }
        for (const std::string& text : reply.Lines) {
            client->Out.append(text.data(), static_cast<qsizetype>(text.size()));
            client->Out.append('\n');
            FUnsentTotal += static_cast<int64_t>(text.size()) + 1;
        }
        if (reply.Close) {
            client->Closing = true;
            client->In.clear();
            start = 0;
        }
    }
    client->In.remove(0, start);
    if (answered > 0) {
        Send(id);
        const auto found = FClients.find(id);
        if (found == FClients.end())
            return answered;
        client = &found->second;
        if (client->Unsent() > FLimits.MaxUnsentBytes) {
            Drop(id);
            return answered;
        }
        KeepTotalUnsentWithinLimit();
        if (FClients.count(id) == 0)
            return answered;
    }
    if (!client->InputEnded && !client->Closing && client->In.size() < kMaxUnanswered)
        client->ReadNote->setEnabled(true);
    if (more)
        Schedule(id);
    FinishIfDone(id);
    return answered;
}

void TNutServer::Send(uint64_t id)
{
    const auto found = FClients.find(id);
    if (found == FClients.end())
        return;
    Client& client = found->second;
    while (client.Unsent() > 0) {
        const ssize_t sent = ::send(client.Fd, client.Out.constData() + client.OutSent,
                                    static_cast<size_t>(client.Unsent()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            client.OutSent += sent;
            FUnsentTotal -= sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        Drop(id);
        return;
    }
    if (client.Unsent() == 0) {
        client.Out.clear();
        client.OutSent = 0;
    } else if (client.OutSent > client.Out.size() / 2) {
        client.Out.remove(0, client.OutSent);
        client.OutSent = 0;
    }
    client.WriteNote->setEnabled(client.Unsent() > 0);
}

void TNutServer::FinishIfDone(uint64_t id)
{
    const auto found = FClients.find(id);
    if (found == FClients.end())
        return;
    const Client& client = found->second;
    const bool nothingToAnswer = client.Closing || (client.InputEnded && !client.In.contains('\n'));
    if (nothingToAnswer && client.Unsent() == 0)
        Drop(id, true);
}

void TNutServer::KeepTotalUnsentWithinLimit()
{
    while (FUnsentTotal > FLimits.MaxUnsentTotal && !FClients.empty()) {
        const auto largest = std::max_element(FClients.begin(), FClients.end(), [](const auto& a, const auto& b) {
            return a.second.Unsent() < b.second.Unsent();
        });
        Drop(largest->first);
    }
}

void TNutServer::Sweep()
{
    const auto now = Clock::now();
    std::vector<uint64_t> idle;
    for (const auto& [id, client] : FClients) {
        const auto limit = client.Session.LoggedInTo.empty() ? FLimits.IdleBeforeLogin : FLimits.IdleAfterLogin;
        if (now - client.LastLine >= limit)
            idle.push_back(id);
    }
    for (const uint64_t id : idle)
        Drop(id);
    if (FClients.empty())
        FSweep.stop();
}

void TNutServer::Drop(uint64_t id, bool graceful)
{
    const auto found = FClients.find(id);
    if (found == FClients.end())
        return;
    Client& client = found->second;
    FUnsentTotal -= client.Unsent();
    if (!client.Session.LoggedInTo.empty())
        FLoginsChanged = true;
    // A notifier may be the one whose signal is running: it goes once that has returned.
    for (QSocketNotifier* note : {client.ReadNote, client.WriteNote}) {
        note->setEnabled(false);
        note->disconnect(this);
        note->deleteLater();
    }
    if (!graceful) {
        // Reset rather than a polite close: what the client did not read is thrown away anyway.
        const linger reset{1, 0};
        ::setsockopt(client.Fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    ::close(client.Fd);
    FClients.erase(found);
}

const NutServerFacts& TNutServer::FactsNow()
{
    if (FLoginsChanged) {
        FFactsNow = FFacts;
        for (const auto& [id, client] : FClients)
            if (!client.Session.LoggedInTo.empty())
                FFactsNow.Logins.emplace_back(client.Session.LoggedInTo, client.Session.Address);
        FLoginsChanged = false;
    }
    return FFactsNow;
}

}  // namespace pellor
