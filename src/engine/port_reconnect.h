#pragma once
// When the line goes away without the operator closing it, the port is reopened on its own:
// first after 1 s, then after twice the previous wait, never more than 30 s apart.
#include <cstdint>

namespace pellor {

class TPortReconnect
{
public:
    static constexpr int32_t kFirstDelayMs = 1000;
    static constexpr int32_t kLongestDelayMs = 30000;

    // The line was lost: the first attempt comes after the first delay.
    void Arm();
    // The operator took the port over, or an attempt succeeded: no more attempts.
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
};

} // namespace pellor
