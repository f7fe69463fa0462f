#pragma once
// The one table of NUT variables the monitor serves: name, description, type and how the value
// is read from a unit's record and settings. A row whose value the unit does not have (nominal
// values on a protocol without settings, ups.alarm without alarms) is left out of the unit's list.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "feeds/feed_view.h"

namespace pellor {

struct NutVariable
{
    const char* Name;
    const char* Description;
    int StringLength;   // 0: a NUMBER; otherwise STRING:<length>
    std::optional<std::string> (*Read)(const TFeedView& view, const TFeedUnit& unit);
};

std::span<const NutVariable> NutVariableTable();
const NutVariable* FindNutVariable(std::string_view name);

// "NUMBER" or "STRING:64", as GET TYPE answers it.
std::string NutTypeText(const NutVariable& variable);

// Every variable the unit has now, in table order, as (name, value).
std::vector<std::pair<std::string, std::string>> NutValues(const TFeedView& view, const TFeedUnit& unit);

}  // namespace pellor
