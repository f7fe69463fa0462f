/*
 * Builds the INFO text of the five YD/T read commands from one unit's input registers. Each case
 * starts from the DATAFLAG, moves to fixed positions with At and appends hex words and bytes. A
 * CID2 not handled here gets no INFO.
 */
#include "ydt_responder.h"

#include "ascii_hex_frame.h"

#include <algorithm>

namespace pellor::sim {

namespace {

// The unit keeps tenths; this protocol carries hundredths.
std::string Hundredths(uint16_t tenths)
{
    // Multiplying by ten turns tenths into hundredths, and the result is capped at 0xFFFF so it
    // fits one hex word: 2300 (230.0) is sent as 23000, while 7000 would give 70000 and goes out
    // as 65535.
    return HexWord(std::min(0xFFFFu, tenths * 10u));
}

}  // namespace

std::optional<std::string> YdtResponder::Info(const UnitModel& unit, uint8_t cid2, double now) const
{
    auto in = [&](uint32_t reg) { return In(unit, reg, now); };
    std::string info = "00";  // DATAFLAG
    switch (cid2) {
    case 0x42:  // analog values
        for (uint32_t reg : {30001, 30002, 30003, 30011, 30012, 30013, 30015, 30016, 30017})
            info += Hundredths(in(reg));
        At(info, 51);
        // The two registers are added before scaling, so a single hundredths word carries their
        // sum, with the same cap as Hundredths.
        info += HexWord(std::min(0xFFFFu, (in(30031) + in(30032)) * 10u));
        info += Hundredths(in(30014));
        return info;
    case 0x43:  // mode and status
        At(info, 19);
        // Only the low byte of 30071 goes out, the byte that holds the UnitMode value.
        info += HexByte(in(30071) & 0xFF);
        info += HexWord(0);  // no YD/T-only state bits on this unit
        info += HexWord(in(30091)) + HexWord(in(30092));
        info += HexByte(in(30072) & 0xFF);
        return info;
    case 0x44:  // alarms
        At(info, 33);
        info += HexWord(0) + HexWord(0);
        info += HexWord(in(30093)) + HexWord(in(30094));
        info += HexByte(in(30073) & 0xFF);
        return info;
    case 0x80:  // load and battery currents
        At(info, 95);
        for (uint32_t reg : {30021, 30022, 30023})
            info += HexWord(in(reg));
        At(info, 143);
        for (uint32_t reg : {30033, 30034, 30035, 30036})
            info += Hundredths(in(reg));
        return info;
    case 0x82:  // battery
        At(info, 23);
        info += HexWord(in(30039));
        At(info, 35);
        info += HexWord(in(30038)) + HexWord(in(30037));
        return info;
    default:
        return std::nullopt;
    }
}

}  // namespace pellor::sim
