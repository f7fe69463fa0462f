/*
 * Decides whether a unit's data may be served as current, and finds the listed unit whose
 * port-and-address name matches a NUT name.
 */
#include "feeds/feed_view.h"

#include "feeds/ups_naming.h"

namespace pellor {

bool IsFresh(const TFeedView& view, const TFeedUnit& unit)
{
    return view.PortOpen && unit.LinkState != kLinkLost && unit.Decoded && !unit.Unanswered && unit.Record != nullptr;
}

const TFeedUnit* FindUnitByName(const TFeedView& view, std::string_view upsName)
{
    for (const TFeedUnit& unit : view.Units)
        if (SameUpsName(upsName, UpsName(view.PortName, unit.Address)))
            return &unit;
    return nullptr;
}

}  // namespace pellor
