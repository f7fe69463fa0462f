#pragma once
// The captions and hints of the main window's pages in both languages (the menu and the tool
// bar keep theirs in their own table, main_menu.cpp).
#include <array>
#include <cstdint>

#include "state/language.h"

namespace pellor {

struct CaptionAndHint
{
    const char* Caption;
    const char* Hint;
};

struct MainWindowTexts
{
    const char* WindowCaption;
    std::array<const char*, 2> ChildCaptions;   // the two page nodes under every device node

    CaptionAndHint BtnSearch;
    CaptionAndHint BtnNew;
    CaptionAndHint BtnDelete;
    CaptionAndHint BtnProperty;
    CaptionAndHint BtnAllUnits;

    const char* TabData;     // bsSkinTabSheet3
    const char* TabSketch;   // bsSkinTabSheet4
    std::array<const char*, 3> InputVolt;
    std::array<const char*, 3> InputCurr;
    std::array<const char*, 3> OutputVolt;
    std::array<const char*, 3> OutputCurr;
    const char* LoadTitle;
    std::array<const char*, 3> LoadCaptions;

    // Value panel titles; each ends with the markup that centres it.
    const char* PanelDCInputVP;
    const char* PanelDCInputVN;
    const char* PanelBackupTime;
    const char* PanelCapacity;
    const char* PanelOutputFreq;
    const char* PanelChargeCurrP;
    const char* PanelChargeCurrN;
    const char* PanelBattTemp;

    const char* Chart1Title;
    const char* Chart2Title;
    const char* GrpSwitch;
    const char* GrpAlarm;
    const char* GrpSwitchHint;
    const char* InputSwitchRow;
    const char* BypassSwitchRow;
    const char* OutputSwitchRow;
    const char* MaintSwitchRow;
    const char* InputSupplyRow;
    const char* UpsSupplyRow;

    const char* Version;       // status panel 3, followed by the program's version
    const char* BackupMinutes; // unit of the backup time panel
};

// Picked with Pick() from state/language.h.
extern const TBilingual<MainWindowTexts> kMainTexts;

// The panel titles carry markup meant to centre them; the text without it, for display.
const char* const kCentreMarkup = "<P align=\"center\"></P>";

}  // namespace pellor
