#pragma once
// The Prometheus text exposition (format 0.0.4) of the listed units: one gauge family per
// quantity in base units, labelled port, address, ups and, for phase values, phase L1 to L3, the
// link counters (_total) of every listed unit and pellor_build_info. Measurements appear only
// while a unit's data is fresh; pellor_ups_up says which are.
#include <string>

#include "feeds/feed_view.h"

namespace pellor {

std::string BuildMetricsText(const TFeedView& view);

// A label value with backslash, double quote and line feed escaped.
std::string EscapeLabelValue(std::string_view value);

}  // namespace pellor
