/*
 * Keeps the backoff timer for reopening a lost port. Arm is called on a loss, then Advance each
 * tick until it returns true, then AttemptFailed or Succeeded. After a success, FOpenForMs counts
 * the time the port stays open, so a quick relapse keeps doubling the delay.
 */
#include "engine/port_reconnect.h"

#include <algorithm>

namespace pellor {

void TPortReconnect::Arm()
{
    const bool soonAfterReopening = FOpenForMs >= 0;
    FArmed = true;
    // For example, a reopening after an 8000 ms wait that dies 2 s later gives 16000 ms. A loss
    // after 30 s open finds FOpenForMs at -1 and starts again at 1000 ms.
    FDelayMs = soonAfterReopening ? std::min(FDelayMs * 2, kLongestDelayMs) : kFirstDelayMs;
    FRemainingMs = FDelayMs;
    FOpenForMs = -1;
}

void TPortReconnect::Succeeded()
{
    FArmed = false;
    FRemainingMs = 0;
    FOpenForMs = 0;
}

void TPortReconnect::Disarm()
{
    FArmed = false;
    FDelayMs = kFirstDelayMs;
    FRemainingMs = 0;
    FOpenForMs = -1;
}

bool TPortReconnect::Advance(int32_t elapsedMs)
{
    // A negative step is treated as zero, so it never adds to the remaining wait.
    elapsedMs = std::max<int32_t>(elapsedMs, 0);
    if (!FArmed) {
        if (FOpenForMs >= 0) {
            FOpenForMs += elapsedMs;
            if (FOpenForMs >= kLongestDelayMs)
                FOpenForMs = -1;  // it has held: a later loss starts afresh
        }
        return false;
    }
    FRemainingMs -= elapsedMs;
    return FRemainingMs <= 0;
}

void TPortReconnect::AttemptFailed()
{
    if (!FArmed)
        return;
    FDelayMs = std::min(FDelayMs * 2, kLongestDelayMs);
    FRemainingMs = FDelayMs;
}

int32_t TPortReconnect::SecondsToNextAttempt() const
{
    if (!FArmed)
        return 0;
    // Rounds up: 1500 ms shows 2 and 1 ms shows 1. An overdue, negative remainder shows 0.
    return (std::max<int32_t>(FRemainingMs, 0) + 999) / 1000;
}

}  // namespace pellor
