#pragma once
// What the feeds to other monitoring systems read: the listed units with their records as the
// monitor knows them right now. The server layer fills it from the program-wide state; tests
// build it by hand.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/device_record.h"

namespace pellor {

struct TFeedUnit
{
    uint8_t Address = 0;
    std::string Name;                     // the equipment list's name bytes (GBK), unpadded
    uint8_t LinkState = kLinkLost;
    bool Decoded = false;                 // a status reply was decoded since the link came up
    const DeviceRecord* Record = nullptr; // never null in a filled view
    double LastReplyTime = 0;             // Unix seconds of the latest valid reply; 0 = none yet
    bool Unanswered = false;              // a request went unanswered since its last reply
};

struct TFeedView
{
    std::string SiteName;   // the [Network] SiteName (the host name unless set); starts serials
    std::string PortName;   // as the settings hold it, e.g. "COM1"
    bool PortOpen = false;
    uint8_t Protocol = 0;   // 0 YD/T 1363, 1 Ziruvo, 2 and 3 Modbus RTU
    std::vector<TFeedUnit> Units;
};

// Values a client may rely on: the port is open, the link is not lost, the unit's status has been
// decoded and the unit answered every request since. Anything else is stale data: a unit is
// stale from its first unanswered request until it answers again.
bool IsFresh(const TFeedView& view, const TFeedUnit& unit);

// The listed unit of a NUT name in any case, or null.
const TFeedUnit* FindUnitByName(const TFeedView& view, std::string_view upsName);

}  // namespace pellor
