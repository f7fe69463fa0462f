#pragma once
// The captions and hints of the main window's pages in both languages (the menu and the tool
// bar keep theirs in their own table, main_menu.cpp).
#include <array>
#include <cstdint>

namespace pellor {

struct CaptionAndHint
{
    const char* caption;
    const char* hint;
};

struct MainWindowTexts
{
    const char* windowCaption;
    std::array<const char*, 2> childCaptions;   // the two page nodes under every device node

    CaptionAndHint btnSearch;
    CaptionAndHint btnNew;
    CaptionAndHint btnDelete;
    CaptionAndHint btnProperty;

    const char* tabData;     // bsSkinTabSheet3
    const char* tabSketch;   // bsSkinTabSheet4
    std::array<const char*, 3> inputVolt;
    std::array<const char*, 3> inputCurr;
    std::array<const char*, 3> outputVolt;
    std::array<const char*, 3> outputCurr;
    const char* loadTitle;
    std::array<const char*, 3> loadCaptions;

    // Value panel titles; each ends with the markup that centres it.
    const char* panelDCInputVP;
    const char* panelDCInputVN;
    const char* panelBackupTime;
    const char* panelCapacity;
    const char* panelOutputFreq;
    const char* panelChargeCurrP;
    const char* panelChargeCurrN;
    const char* panelBattTemp;

    const char* chart1Title;
    const char* chart2Title;
    const char* grpSwitch;
    const char* grpAlarm;
    const char* grpSwitchHint;
    const char* inputSwitchRow;
    const char* bypassSwitchRow;
    const char* outputSwitchRow;
    const char* maintSwitchRow;
    const char* inputSupplyRow;
    const char* upsSupplyRow;

    const char* version;       // status panel 3, followed by the program's version
    const char* backupMinutes; // unit of the backup time panel
};

// 1 gives the Chinese texts, any other value the English ones.
const MainWindowTexts& MainTextsFor(uint8_t language);

// The panel titles carry markup meant to centre them; the text without it, for display.
const char* const kCentreMarkup = "<P align=\"center\"></P>";

}  // namespace pellor
