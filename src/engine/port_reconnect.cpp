#include "engine/port_reconnect.h"

#include <algorithm>

namespace pellor {

void TPortReconnect::Arm()
{
    FArmed = true;
    FDelayMs = kFirstDelayMs;
    FRemainingMs = FDelayMs;
}

void TPortReconnect::Disarm()
{
    FArmed = false;
    FDelayMs = kFirstDelayMs;
    FRemainingMs = 0;
}

bool TPortReconnect::Advance(int32_t elapsedMs)
{
    if (!FArmed)
        return false;
    FRemainingMs -= std::max<int32_t>(elapsedMs, 0);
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
    return (std::max<int32_t>(FRemainingMs, 0) + 999) / 1000;
}

} // namespace pellor
