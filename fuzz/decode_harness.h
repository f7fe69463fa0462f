#pragma once
// Feeds one fuzz input to a codec's DecodeReply the way the poll engine would, and checks what
// must hold after any reply. Shared by the libFuzzer targets and the corpus replay test.
//
// Input: byte 0 chooses the situation, byte 1 the polled address (mod 253), the rest is the
// received chunk (cut to the engine's 400 bytes).
//   bits 0-2 of byte 0: ASCII codecs: 0 no request in flight, 1..5 that read step;
//                       Modbus: 0..5 read step 1..6; both: 6 and 7 a search probe
//   bit 3: the device has enough valid replies to be believed (ReplyCount 4, else 3)
//   bit 4: Modbus: a queued setting write goes out instead of the read step
//   bit 5: repair the frame's header, LENGTH and CHKSUM (or the Modbus address and CRC) so
//          that the decoding behind the checks is reached
#include <cstddef>
#include <cstdint>
#include <string>

namespace pellor::fuzz {

// Empty when every property held, else what broke.
std::string FeedYdtReply(const uint8_t* data, size_t size);
std::string FeedZiruvoReply(const uint8_t* data, size_t size);
std::string FeedModbusReply(const uint8_t* data, size_t size);

}  // namespace pellor::fuzz
