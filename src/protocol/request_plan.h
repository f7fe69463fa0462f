#pragma once
// The one choice of the next request on the bus, the same for every protocol: a search probe,
// nothing in manual mode, a queued operator command (for a protocol that takes commands), or the
// next read of the listed units. The codec only frames what the plan chose.
//
// The specified pace (FastPoll 0) walks one unit's read cycle after the other, moving the poll
// cursor when a cycle wraps. The line pace (FastPoll 1) reads in rounds: first every listed
// unit's mode and alarm words (the codec's watch reads; a lost unit gets only the first), then
// the other steps of the units in turn, until those have had two thirds of the wire time the
// watch reads took; every third of these is a unit's first two steps (its measurements) before
// one of its remaining steps. A unit that was sent a command gets its whole read cycle next.
#include "protocol/codec.h"

#include <array>
#include <cstdint>

namespace pellor {

struct TRequestPlanState
{
    bool Others = false;          // the round has passed its watch reads
    uint8_t WatchPos = 0;         // list position of the next watch read
    uint8_t WatchRead = 0;        // which of the codec's watch reads of that unit
    int64_t WatchUs = 0;          // estimated wire time of this round's watch reads
    int64_t OthersUs = 0;         // and of its other steps
    uint8_t OthersPos = 0;        // list position of the next unit for another step
    uint8_t FollowAddress = 0;    // unit sent a command: its cycle is read next (0: none)
    uint8_t FollowStep = 0;       // the step of that cycle read last
    std::array<uint8_t, 256> NextOther{}; // per address: position in its order of other steps
};

inline TRequestPlanState RequestPlan;

void ResetRequestPlan();

// Chooses the next request by the pace of the settings and has the codec frame it; the codec's
// TxLength is 0 when there is nothing to send.
void PlanNextRequest(TCodec& codec);

// Wire time of one character at the settings' baud rate and stop bits, in microseconds.
int64_t CharacterMicros();
// Estimated time on the line of the request the codec framed last and of its reply, with the
// turnaround allowance (WaitTimer) and the 3.5-character silence after each frame.
int64_t ExchangeMicros(const TCodec& codec);

}  // namespace pellor
