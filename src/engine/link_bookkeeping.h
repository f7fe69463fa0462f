#pragma once
// The link bookkeeping the poll engine runs on every transmission and reply: fail and success
// counters, the link state of a unit, and the "lost" and "established" events it logs.
#include "protocol/device_record.h"

namespace pellor {

void CountRequest(DeviceRecord& rec);    // every transmission to the device
void CountReply(DeviceRecord& rec);      // after a valid decoded reply
void CountReception(DeviceRecord& rec);  // after every received chunk, valid or not
void CountUnanswered(DeviceRecord& rec); // a transmission's reply time ended without a valid reply

}  // namespace pellor
