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
    const char* Window;
    const char* ViewModeTitle;
    std::array<const char*, 2> ViewModes; // Month, Date
    const char* Search;
    const char* Refresh;
    const char* LogSetting;
    const char* ExportCsv;
    const char* ClearMonth;
    std::array<const char*, kDataColumnCount> Columns;
    const char* Loading;
    const char* Sorting;
    const char* Cancel;
    // settings dialog
    const char* SetWindow;
    const char* SaveData;
    const char* Interval;
    const char* Seconds;
    const char* Ok;
    const char* CancelButton;
    // deletion dialog
    const char* DelWindow;
    const char* DelHelp1;
    const char* DelHelp2;
    const char* DelButton;
    const char* DelHint;
    const char* DelQuestion;
    const char* DelCaption;
    const char* DelFailed; // followed by the file name and the reason
};

// Picked with Pick() from state/language.h.
extern const TBilingual<DataLogTexts> kDataLogTexts;

} // namespace pellor
