/*
 * Keeps a map of wrong-login counts keyed by the peer's address text. The caller asks DelayFor
 * before answering a login, which reads the map without changing it. It calls Note after the
 * outcome, which prunes stale entries, clears the peer on success or counts the failure, and
 * decides whether a log line is due.
 */
#include "net/login_guard.h"

#include <algorithm>

namespace pellor {

namespace {

// Peers remembered at most; past it the longest quiet ones go first.
constexpr size_t kMaxPeers = 4096;

}  // namespace

std::chrono::milliseconds TLoginGuard::DelayFor(const std::string& peer, Clock::time_point now) const
{
    const auto found = FPeers.find(peer);
    // A failure older than ForgetAfter gives no delay even while ForgetOld has not yet removed the
    // entry.
    if (found == FPeers.end() || found->second.InARow < FLimits.FreeFailures ||
        now - found->second.LastFailure >= FLimits.ForgetAfter)
        return std::chrono::milliseconds(0);
    std::chrono::milliseconds delay = FLimits.FirstDelay;
    // The delay doubles once per failure past FreeFailures and stops at MaxDelay, so it cannot
    // overflow. With the defaults, 3 in a row wait 1000 ms and 4 wait 2000 ms; 9 reach 64000 ms,
    // which min cuts to 60000.
    for (int i = FLimits.FreeFailures; i < found->second.InARow && delay < FLimits.MaxDelay; ++i)
        delay *= 2;
    return std::min(delay, FLimits.MaxDelay);
}

std::string TLoginGuard::Note(const std::string& peer, bool accepted, Clock::time_point now)
{
    ForgetOld(now);
    if (accepted) {
        FPeers.erase(peer);
        return {};
    }
    Peer& p = FPeers[peer];
    ++p.InARow;
    ++p.SinceLogged;
    p.LastFailure = now;
    // Inside LogEvery of the last line the failure is only counted, and SinceLogged carries it
    // into the next line.
    if (p.Logged && now - p.LoggedAt < FLimits.LogEvery)
        return {};
    const std::string line = "NUT server: " + std::to_string(p.SinceLogged) + " wrong login" +
                             (p.SinceLogged == 1 ? "" : "s") + " from " + peer + " (" + std::to_string(p.InARow) +
                             " in a row" + (p.InARow >= FLimits.FreeFailures ? "; its logins are answered late" : "") +
                             ")";
    p.Logged = true;
    p.LoggedAt = now;
    p.SinceLogged = 0;
    return line;
}

void TLoginGuard::ForgetOld(Clock::time_point now)
{
    // Expired peers go first; then, while the map is still at kMaxPeers, the one with the oldest
    // failure goes, so there is room for the entry Note may add.
    for (auto it = FPeers.begin(); it != FPeers.end();)
        it = now - it->second.LastFailure >= FLimits.ForgetAfter ? FPeers.erase(it) : std::next(it);
    while (FPeers.size() >= kMaxPeers) {
        auto oldest = FPeers.begin();
        for (auto it = FPeers.begin(); it != FPeers.end(); ++it)
            if (it->second.LastFailure < oldest->second.LastFailure)
                oldest = it;
        FPeers.erase(oldest);
    }
}

}  // namespace pellor
