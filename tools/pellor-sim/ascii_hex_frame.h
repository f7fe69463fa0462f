#pragma once
// The ASCII-hex frames of the YD/T 1363 family as the simulated units read and write them:
// "~" VER ADR CID1 CID2/RTN LENGTH INFO CHKSUM CR. Kept apart from the monitor's own frame code
// so that a fault in one side's framing cannot hide behind the same fault in the other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pellor::sim {

struct AsciiRequest
{
    uint8_t Ver = 0;
    uint8_t Adr = 0;
    uint8_t Cid1 = 0;
    uint8_t Cid2 = 0;
    std::string Info;
};

enum class AsciiParse { Ok, NotAFrame, BadLength, BadChecksum };

// Reads a request; NotAFrame for anything without the start mark, the carriage return or hex
// digits where the header has them.
AsciiParse ParseAsciiRequest(const std::vector<uint8_t>& frame, AsciiRequest& out);

// The reply frame with its LENGTH and CHKSUM, ending in a carriage return.
std::vector<uint8_t> AsciiFrame(uint8_t ver, uint8_t adr, uint8_t cid1, uint8_t rtn, const std::string& info);

// Upper-case hex of a byte and of a 16-bit word, most significant digit first.
std::string HexByte(unsigned value);
std::string HexWord(unsigned value);
// An IEEE-754 single as four byte pairs, least significant byte first.
std::string HexFloat(float value);

}  // namespace pellor::sim
