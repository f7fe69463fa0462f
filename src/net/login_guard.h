#pragma once
// Slows password guessing down on the NUT server. It counts each peer address's wrong logins in
// a row: from the third on, the answer to every further login from that peer waits, one second
// and twice as long after each further failure, up to a minute; a right login clears the count.
// The failures go to the error stream at most once a minute per peer.
#include <chrono>
#include <map>
#include <string>

namespace pellor {

class TLoginGuard
{
public:
    using Clock = std::chrono::steady_clock;

    struct Limits
    {
        int FreeFailures = 3;
        std::chrono::milliseconds FirstDelay{1000};
        std::chrono::milliseconds MaxDelay{60000};
        std::chrono::milliseconds LogEvery{60000};
        // A peer that has not failed for this long starts afresh (and its entry is freed).
        std::chrono::milliseconds ForgetAfter{15 * 60000};
    };

    TLoginGuard() = default;
    explicit TLoginGuard(Limits limits) : FLimits(limits) {}

    // How long the answer to a login from this peer waits: zero until it has failed FreeFailures
    // times in a row.
    std::chrono::milliseconds DelayFor(const std::string& peer, Clock::time_point now) const;

    // Notes a login's outcome. Returns the line for the error stream when one is due, else empty.
    std::string Note(const std::string& peer, bool accepted, Clock::time_point now);

private:
    struct Peer
    {
        int InARow = 0;
        int SinceLogged = 0;
        Clock::time_point LastFailure;
        Clock::time_point LoggedAt;
        bool Logged = false;
    };

    void ForgetOld(Clock::time_point now);

    Limits FLimits;
    std::map<std::string, Peer> FPeers;
};

}  // namespace pellor
