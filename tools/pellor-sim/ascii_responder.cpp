/*
 * Answers ASCII-hex requests on behalf of the units on the bus. A frame that does not parse, has
 * another CID1, names an unknown address or reaches a silent unit gets no reply. Any other request
 * gets a return code for its framing fault, or the INFO from the subclass. In and At help
 * subclasses build INFO.
 */
#include "ascii_responder.h"

#include "ascii_hex_frame.h"

#include <algorithm>

namespace pellor::sim {

namespace {

// Return codes of a unit that could not carry out a request.
constexpr uint8_t kRtnOk = 0x00;
constexpr uint8_t kRtnVersion = 0x01;
constexpr uint8_t kRtnChecksum = 0x02;
constexpr uint8_t kRtnLength = 0x03;
constexpr uint8_t kRtnCommand = 0x04;

// The frame position of INFO's first character, so that At can take positions counted over the
// whole frame.
constexpr std::size_t kInfoStart = 13;

}  // namespace

// A request ends at the first CR, which it includes. A result of 0 means more bytes are needed.
std::size_t AsciiResponder::RequestLength(const Bytes& pending) const
{
    const auto cr = std::find(pending.begin(), pending.end(), uint8_t{'\r'});
    return cr == pending.end() ? 0 : static_cast<std::size_t>(cr - pending.begin()) + 1;
}

Bytes AsciiResponder::Answer(const Bytes& request, double now)
{
    AsciiRequest req;
    const AsciiParse parsed = ParseAsciiRequest(request, req);
    if (parsed == AsciiParse::NotAFrame || req.Cid1 != kCid1)
        return {};
    UnitModel* unit = FBus.Find(req.Adr);
    if (unit == nullptr || unit->IsSilent(now))
        return {};
    auto reply = [&](uint8_t rtn, const std::string& info = {}) {
        return AsciiFrame(FVersion, req.Adr, kCid1, rtn, info);
    };
    // The checks run in this order: length, checksum, version, forced exception, then command. So
    // a frame with a bad length is answered before its checksum is looked at. Every reply carries
    // the responder's own version and the request's address.
    if (parsed == AsciiParse::BadLength)
        return reply(kRtnLength);
    if (parsed == AsciiParse::BadChecksum)
        return reply(kRtnChecksum);
    if (req.Ver != FVersion)
        return reply(kRtnVersion);
    if (auto code = unit->ForcedException())
        return reply(*code);
    const std::optional<std::string> info = Info(*unit, req.Cid2, now);
    return info ? reply(kRtnOk, *info) : reply(kRtnCommand);
}

uint16_t AsciiResponder::In(const UnitModel& unit, uint32_t reg, double now)
{
    return unit.ReadInput(reg, now).value_or(0);
}

// Example: INFO "12" with framePos 17 becomes "1200". A framePos below the current end cuts the
// INFO short.
void AsciiResponder::At(std::string& info, std::size_t framePos)
{
    info.resize(framePos - kInfoStart, '0');
}

}  // namespace pellor::sim
