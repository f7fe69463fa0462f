#pragma once
// Captions of the event log viewer in both languages.
#include <array>
#include "state/language.h"
#include <cstdint>

namespace pellor {

struct EventLogTexts
{
    const char* Window;
    const char* ViewModeTitle;
    std::array<const char*, 4> ViewModes; // All, Year, Month, Date
    const char* Search;
    const char* Refresh;
    const char* ExportCsv;
    const char* Clear;
    std::array<const char*, 4> Columns;
    const char* ClearQuestion;
    const char* ClearCaption;
    const char* LogFile;
    const char* LiveLog;
    const char* ReadOnly; // shown beside the file choice for an archive
    const char* NewEvent; // tooltip of a row that arrived while the window was open
};

// Picked with Pick() from state/language.h.
extern const TBilingual<EventLogTexts> kEventLogTexts;

} // namespace pellor
