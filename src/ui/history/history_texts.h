#pragma once
// Captions of the history view in both languages.
#include <array>
#include <cstdint>

#include "log/unit_history.h"
#include "state/language.h"

namespace pellor {

constexpr int kHistoryChartCount = 6;

struct HistoryTexts
{
    const char* window;        // followed by the unit
    const char* unitCaption;   // "%1 (address %2)"
    const char* rangeLabel;
    std::array<const char*, 4> ranges;   // Day, Week, Month, From–to
    const char* fromLabel;
    const char* toLabel;
    const char* show;
    const char* zoomIn;
    const char* zoomOut;
    const char* panLeft;
    const char* panRight;
    const char* wholeRange;
    const char* exportPng;
    const char* exportCsv;
    const char* chartsLabel;   // the group of check boxes choosing the charts shown
    std::array<const char*, kHistoryChartCount> chartTitles;
    std::array<const char*, kHistoryChartCount> chartShort;   // check box captions
    std::array<const char*, 3> phases;   // legend: A, B, C
    const char* loading;
    const char* cancel;
    const char* status;        // "Snapshots: %1, gaps: %2, events: %3"
    const char* empty;         // no snapshot of the unit in the range
    const char* cancelled;
    const char* readFailed;    // followed by the reason
    const char* gapTip;        // "No snapshot from %1 to %2"
    const char* pngFilter;
    const char* pngFailed;     // "Cannot write %1"
    const char* graphUnit;     // the graph page's heading, "%1 (address %2)"
    const char* graphNoUnit;   // the graph page's heading when no unit is selected
    const char* history;       // the entry in menus and on buttons
};

// Picked with Pick() from state/language.h.
extern const TBilingual<HistoryTexts> kHistoryTexts;

} // namespace pellor
