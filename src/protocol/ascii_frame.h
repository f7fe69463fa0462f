#pragma once
// The ASCII-hex framing shared by the YD/T 1363 and Ziruvo protocols: request layout, the six
// reply checks with their error classes, and bounded readers for the reply's INFO characters.
#include <cstdint>
#include <optional>
#include <string_view>

namespace pellor {

// A request carries no INFO: SOI, VER, ADR, CID1, CID2, LENGTH, CHKSUM and the carriage return.
constexpr int kAsciiRequestLength = 18;
// The characters of a frame that are not INFO; also the smallest well-formed reply.
constexpr int kAsciiFrameOverhead = 18;

// Writes "~" VER ADR CID1 CID2 "0000" CHKSUM CR into tx (at least 18 bytes) and returns 18.
// ADR is the low byte of address as two upper-case hex digits.
int BuildAsciiRequest(uint8_t* tx, uint8_t version, unsigned address, uint8_t cid1, uint8_t cid2);

// Outcome of the reply checks; the failures are numbered like the ErrorCount classes A to F.
enum class AsciiCheck : int {
    Soi = 0,     // A: first character is not "~"
    Ver = 1,     // B: VER differs
    Adr = 2,     // C: ADR differs from the polled address
    Cid = 3,     // D: CID1 differs, or RTN is not 0
    Length = 4,  // E: LENGTH text differs from the field for the received INFO length
    Chksum = 5,  // F: CHKSUM text differs, or INFO holds anything but upper-case hex digits
    Ok = 6,
};

// The LENGTH characters (9..12) equal, as text, the field for an INFO of length - 18 characters.
// A chunk shorter than an empty frame has no INFO length and never matches.
bool AsciiLengthMatches(const uint8_t* frame, int length);
// The four characters before the last equal, as text, the checksum of characters 1 .. length - 6.
bool AsciiChecksumMatches(const uint8_t* frame, int length);

// Every INFO character (13 .. length - 6) is one of 0-9 and A-F. The fields are read with
// lenient hex readers, which would take other characters as zeros.
bool AsciiInfoIsHex(const uint8_t* frame, int length);

// Runs the checks in their fixed order and returns the first that fails. Never reads past length.
AsciiCheck CheckAsciiReply(const uint8_t* frame, int length, uint8_t version, unsigned address, uint8_t cid1);

// The INFO characters of an accepted reply, read at fixed positions counted from SOI = 0.
// A field not wholly inside the INFO part is absent, so a short reply leaves fields unchanged.
class AsciiInfo
{
public:
    AsciiInfo(const uint8_t* frame, int length);

    bool Reaches(int pos, int width) const;

    std::optional<uint16_t> Hex4(int pos) const;       // four characters, non-digits skipped
    std::optional<int32_t> Hex4Prefix(int pos) const;  // four characters up to the first non-digit
    std::optional<int32_t> Hex2(int pos) const;        // two characters up to the first non-digit
    std::optional<float> Single(int pos) const;        // eight characters, low byte first
    std::optional<std::string_view> Text2(int pos) const;

private:
    const uint8_t* Frame;
    int InfoEnd;  // one past the last INFO character
};

}  // namespace pellor
