#pragma once
// Captions of the data log viewer, the log settings dialog and the month deletion dialog in
// both languages.
#include <array>
#include <cstdint>

#include "log/data_log_rows.h"
#include "state/language.h"

namespace pellor {

struct DataLogTexts
{
    // viewer
    const char* window;
    const char* viewModeTitle;
    std::array<const char*, 2> viewModes; // Month, Date
    const char* year;
    const char* month;
    const char* date;
    const char* specifyAddress;
    const char* address; // accessible name of SpinAddr
    const char* search;
    const char* refresh;
    const char* logSetting;
    const char* exportCsv;
    const char* clearMonth;
    std::array<const char*, kDataColumnCount> columns;
    const char* loading;
    const char* sorting;
    const char* cancel;
    // settings dialog
    const char* setWindow;
    const char* saveData;
    const char* interval;
    const char* seconds;
    const char* ok;
    const char* cancelButton;
    // deletion dialog
    const char* delWindow;
    const char* delHelp1;
    const char* delHelp2;
    const char* delButton;
    const char* delHint;
    const char* delQuestion;
    const char* delCaption;
    const char* delFailed; // followed by the file name and the reason
};

// Picked with Pick() from state/language.h.
extern const TBilingual<DataLogTexts> kDataLogTexts;

} // namespace pellor
