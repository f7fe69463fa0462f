#pragma once
// When the line goes away without the operator closing it, the port is reopened on its own:
// first after 1 s, then after twice the previous wait, never more than 30 s apart. A line that
// dies again soon after a reopening (a bridge that accepts the open but carries nothing) goes on
// with the longer waits instead of starting over, so it cannot flood the event log.
#include <cstdint>

namespace pellor {

class TPortReconnect
{
public:
    static constexpr int32_t kFirstDelayMs = 1000;
    static constexpr int32_t kLongestDelayMs = 30000;

    // The line was lost: the next attempt comes after the first delay, or, when the port was
    // reopened less than the longest delay ago, after twice the wait that preceded that reopening.
    void Arm();
    // An attempt opened the port: no more attempts for now.
    void Succeeded();
    // The operator took the port over: no more attempts, and the next loss starts afresh.
    void Disarm();
    bool Armed() const { return FArmed; }

    // Lets elapsedMs pass; true when an attempt is due now.
    bool Advance(int32_t elapsedMs);
    // The attempt that Advance asked for did not open the port: wait twice as long.
    void AttemptFailed();

    // Time until the next attempt, rounded up to whole seconds; 0 when not armed.
    int32_t SecondsToNextAttempt() const;
    int32_t CurrentDelayMs() const { return FDelayMs; }

private:
    bool FArmed = false;
    int32_t FDelayMs = kFirstDelayMs;
    int32_t FRemainingMs = 0;
    int32_t FOpenForMs = -1;  // time since an automatic reopening; -1 when none is recent
};

}  // namespace pellor
