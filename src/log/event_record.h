#pragma once
// One entry of the event log: the 96-byte record of EventLog.dat and the argument of AddEvent.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/device_record.h"

namespace pellor {

constexpr size_t kEventRecordSize = 96;

// Kind of an event record.
constexpr uint8_t kEventKindComm = 0;  // program or communication event, code in EventCode
constexpr uint8_t kEventKindMode = 1;  // mode change, mode code in EventCode
constexpr uint8_t kEventKindAlarm = 2; // alarm raised or cleared, see Alarm and Raised

// Event codes of kind 0.
constexpr int32_t kEventCommLost = 18;
constexpr int32_t kEventCommError = 19;
constexpr int32_t kEventProgramStarted = 20;
constexpr int32_t kEventProgramClosed = 21;
constexpr int32_t kEventCommEstablished = 22;
constexpr int32_t kEventCommRecovered = 23;
constexpr int32_t kEventNetworkServerFailed = 40;   // a network feed cannot listen

struct EventRecord
{
    double Time = 0;     // local days since 1899-12-30, fraction = time of day
    uint8_t Address = 0; // 0 for events of the program itself
    uint8_t Kind = kEventKindComm;
    int32_t EventCode = 0;
    AlarmEntry Alarm;           // kind 2 only
    uint8_t Raised = 255;       // kind 2: 1 raised, 0 cleared; 255 for kinds 0 and 1
    StatusBlock StatusSnapshot; // device events only; zero otherwise
};

// Fills all 96 bytes; bytes no field owns are written as zero.
void WriteEventRecord(const EventRecord& rec, std::span<uint8_t, kEventRecordSize> out);
// Unowned bytes are ignored.
EventRecord ReadEventRecord(std::span<const uint8_t, kEventRecordSize> in);

}  // namespace pellor
