/*
 * Builds ASCII-hex requests and checks replies with the same layout: "~", two-digit VER, ADR, CID1
 * and CID2 (RTN in a reply), four-character LENGTH, INFO, four-character CHKSUM and a carriage
 * return. CheckAsciiReply runs the checks in a fixed order and reports the first failure.
 * AsciiInfo then reads fields of an accepted reply, giving nothing for a field outside INFO. Every
 * read is bounded by the received length.
 */
#include "protocol/ascii_frame.h"

#include "protocol/hex_helpers.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace pellor {

namespace {

// LENGTH follows SOI and the eight characters of VER, ADR, CID1 and CID2; INFO starts after its
// four characters.
constexpr int kLengthPos = 9;
constexpr int kAsciiInfoStart = 13;
constexpr int kChecksumWidth = 4;
// CHKSUM and the carriage return follow the INFO part.
constexpr int kTrailer = kChecksumWidth + 1;

// The characters of [pos, pos + width) that were received; fewer, or none, near the end.
std::string Received(const uint8_t* frame, int length, int pos, int width)
{
    // Clamping to length makes a truncated field give shorter text instead of reading past the
    // chunk.
    const int end = std::min(length, pos + width);
    if (end <= pos)
        return {};
    return std::string(reinterpret_cast<const char*>(frame + pos), static_cast<size_t>(end - pos));
}

int ReceivedHex2(const uint8_t* frame, int length, int pos)
{
    return HexToInt(Received(frame, length, pos, 2), 2);
}

void PutHex2(uint8_t* out, unsigned value)
{
    // The low byte is padded to four digits and the last two are kept; 0x2A gives "002A" and
    // writes "2A".
    const std::string hex = WordToHex4(static_cast<int32_t>(value & 0xFF));
    out[0] = static_cast<uint8_t>(hex[2]);
    out[1] = static_cast<uint8_t>(hex[3]);
}

}  // namespace

int BuildAsciiRequest(uint8_t* tx, uint8_t version, unsigned address, uint8_t cid1, uint8_t cid2)
{
    tx[0] = '~';
    PutHex2(tx + 1, version);
    PutHex2(tx + 3, address);
    PutHex2(tx + 5, cid1);
    PutHex2(tx + 7, cid2);
    std::memcpy(tx + kLengthPos, "0000", 4);
    // Characters 1..12 are VER through LENGTH, the same span AsciiChecksumMatches covers for an
    // 18-character frame.
    const std::string sum = FrameChecksum(tx, 12);
    std::memcpy(tx + 13, sum.data(), 4);
    tx[17] = '\r';
    return kAsciiRequestLength;
}

bool AsciiLengthMatches(const uint8_t* frame, int length)
{
    if (length < kAsciiFrameOverhead)
        return false;
    return Received(frame, length, kLengthPos, 4) == LengthField(length - kAsciiFrameOverhead);
}

bool AsciiChecksumMatches(const uint8_t* frame, int length)
{
    if (length < kAsciiFrameOverhead)
        return false;
    // For a 58-character reply, infoEnd is 53: CHKSUM sits at 53..56 and covers characters 1..52,
    // and CR is at 57.
    const int infoEnd = length - kTrailer;
    return Received(frame, length, infoEnd, kChecksumWidth) == FrameChecksum(frame, infoEnd - 1);
}

bool AsciiInfoIsHex(const uint8_t* frame, int length)
{
    // An 18-character reply has no INFO, so the loop does not run and the check passes.
    for (int i = kAsciiInfoStart; i < length - kTrailer; ++i) {
        const uint8_t c = frame[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

AsciiCheck CheckAsciiReply(const uint8_t* frame, int length, uint8_t version, unsigned address, uint8_t cid1)
{
    // Testing length first keeps an empty chunk from reading frame[0].
    if (length < 1 || frame[0] != '~')
        return AsciiCheck::Soi;
    if (ReceivedHex2(frame, length, 1) != version)
        return AsciiCheck::Ver;
    if (static_cast<unsigned>(ReceivedHex2(frame, length, 3)) != address)
        return AsciiCheck::Adr;
    if (ReceivedHex2(frame, length, 5) != cid1 || ReceivedHex2(frame, length, 7) != 0)
        return AsciiCheck::Cid;
    // Because Length comes before Chksum, a truncated chunk counts as a length error rather than a
    // checksum one.
    if (!AsciiLengthMatches(frame, length))
        return AsciiCheck::Length;
    if (!AsciiChecksumMatches(frame, length) || !AsciiInfoIsHex(frame, length))
        return AsciiCheck::Chksum;
    return AsciiCheck::Ok;
}

// InfoEnd leaves out CHKSUM and CR. The clamp to 0 makes a chunk shorter than 5 characters reach
// no field.
AsciiInfo::AsciiInfo(const uint8_t* frame, int length) : Frame(frame), InfoEnd(std::max(0, length - kTrailer))
{
}

bool AsciiInfo::Reaches(int pos, int width) const
{
    // For length 58, InfoEnd is 53: Hex4(49) reaches, but Hex4(50) does not.
    return pos >= 13 && width >= 0 && pos + width <= InfoEnd;
}

std::optional<uint16_t> AsciiInfo::Hex4(int pos) const
{
    if (!Reaches(pos, 4))
        return std::nullopt;
    return Hex4ToWord(Frame + pos);
}

std::optional<int32_t> AsciiInfo::Hex4Prefix(int pos) const
{
    if (!Reaches(pos, 4))
        return std::nullopt;
    return HexToInt(std::string(reinterpret_cast<const char*>(Frame + pos), 4), 4);
}

std::optional<int32_t> AsciiInfo::Hex2(int pos) const
{
    if (!Reaches(pos, 2))
        return std::nullopt;
    return HexToInt(std::string(reinterpret_cast<const char*>(Frame + pos), 2), 2);
}

std::optional<float> AsciiInfo::Single(int pos) const
{
    if (!Reaches(pos, 8))
        return std::nullopt;
    return HexToSingle(Frame + pos);
}

std::optional<std::string_view> AsciiInfo::Text2(int pos) const
{
    if (!Reaches(pos, 2))
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(Frame + pos), 2);
}

}  // namespace pellor
