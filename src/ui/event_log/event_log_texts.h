#pragma once
// Captions of the event log viewer in both languages.
#include <array>
#include "state/language.h"
#include <cstdint>

namespace pellor {

struct EventLogTexts
{
    const char* window;
    const char* viewModeTitle;
    std::array<const char*, 4> viewModes; // All, Year, Month, Date
    const char* year;
    const char* month;
    const char* date;
    const char* specifyAddress;
    const char* address; // accessible name of SpinAddr
    const char* search;
    const char* refresh;
    const char* exportCsv;
    const char* clear;
    std::array<const char*, 4> columns;
    const char* clearQuestion;
    const char* clearCaption;
    const char* logFile;
    const char* liveLog;
    const char* readOnly; // shown beside the file choice for an archive
    const char* newEvent; // tooltip of a row that arrived while the window was open
};

// Picked with Pick() from state/language.h.
extern const TBilingual<EventLogTexts> kEventLogTexts;

} // namespace pellor
