#pragma once
// What is wrong across all listed units, counted: the words of the banner and the tray's tooltip,
// and the state that colours them.
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "ui/overview/overview_row.h"
#include "state/language.h"

namespace pellor {

struct SiteSummary
{
    std::array<int, kUnitStateCount> units{};   // units in each state
    int alarms = 0;                             // named alarms of the units read
};

SiteSummary Summarise(const std::vector<OverviewRow>& rows);

// The most severe state that needs the operator; nothing while all is well.
std::optional<UnitState> WorstTrouble(const SiteSummary& summary);

// "2 units on battery · 1 unit lost · 3 alarms"; empty while all is well.
QString SiteSummaryText(const SiteSummary& summary, TLanguage language);

}  // namespace pellor
