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
    const char* Window;        // followed by the unit
    const char* UnitCaption;   // "%1 (address %2)"
    const char* RangeLabel;
    std::array<const char*, 4> Ranges;   // Day, Week, Month, From–to
    const char* FromLabel;
    const char* ToLabel;
    const char* Show;
    const char* ZoomIn;
    const char* ZoomOut;
    const char* PanLeft;
    const char* PanRight;
    const char* WholeRange;
    const char* ExportPng;
    const char* ExportCsv;
    const char* ChartsLabel;   // the group of check boxes choosing the charts shown
    std::array<const char*, kHistoryChartCount> ChartTitles;
    std::array<const char*, kHistoryChartCount> ChartShort;   // check box captions
    std::array<const char*, 3> Phases;   // legend: A, B, C
    const char* Loading;
    const char* Cancel;
    const char* Status;        // "Snapshots: %1, gaps: %2, events: %3"
    const char* Empty;         // no snapshot of the unit in the range
    const char* Cancelled;
    const char* ReadFailed;    // followed by the reason
    const char* GapTip;        // "No snapshot from %1 to %2"
    const char* PngFilter;
    const char* PngFailed;     // "Cannot write %1"
    const char* GraphUnit;     // the graph page's heading, "%1 (address %2)"
    const char* GraphNoUnit;   // the graph page's heading when no unit is selected
    const char* History;       // the entry in menus and on buttons
};

// Picked with Pick() from state/language.h.
extern const TBilingual<HistoryTexts> kHistoryTexts;

} // namespace pellor
