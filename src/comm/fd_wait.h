#pragma once
// Waiting on a serial line together with the close signal, with a deadline on the steady clock
// so silences are measured to well under a millisecond.
#include <chrono>
#include <optional>

namespace pellor {

enum class TWake { Ready, Closed, TimedOut, Failed };

using TDeadline = std::optional<std::chrono::steady_clock::time_point>;

// Waits until fd reports one of `events` or a hang-up or error (Ready, with what it reported in
// revents), closeFd becomes readable (Closed, which wins over Ready), or the deadline passes
// (TimedOut; no deadline: no limit). Failed when the wait itself fails.
TWake WaitFd(int fd, short events, int closeFd, const TDeadline& deadline, short& revents);

}  // namespace pellor
