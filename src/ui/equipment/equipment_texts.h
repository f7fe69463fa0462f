#pragma once
// Every caption and message of the search window and the add and property dialogs, in both
// languages.
#include <cstdint>

#include "state/language.h"

namespace pellor {

struct SearchWindowTexts
{
    const char* Caption;
    const char* SearchGroup;
    const char* RangeGroup;
    const char* From;
    const char* To;
    const char* Search; // btnSearch while idle
    const char* Stop;   // btnSearch while searching
    const char* Completed;
    const char* SearchedGroup;
    const char* ExistGroup;
    const char* NameEdit;
    const char* AddrHeading;
    const char* NameHeading;
    const char* SelectOneHint;
    const char* SelectAllHint;
    const char* Clear;
    const char* Append;
    const char* SaveNameByAddress; // CheckBox1, never shown
    const char* Progress;          // accessible name of the progress bar

    const char* CloseRefused;
    const char* AlreadyListed;
    const char* AlreadyInGrid;
    const char* MissingName;
    const char* NothingToAppend;
    const char* BadAddress; // %1: the cell as typed
    const char* ListFull;   // %1: how many rows were left out
};

struct EquipDialogTexts
{
    const char* Caption;
    const char* NameLabel;
    const char* AddressLabel;
    const char* Confirm; // btnNew of the add dialog, btnOK of the property dialog
    const char* Cancel;
    const char* EmptyName;
    const char* EmptyAddress; // add dialog only
    const char* NameTooLong;
    const char* ListFull; // add dialog only
};

// Picked with Pick() from state/language.h.
extern const TBilingual<SearchWindowTexts> kSearchTexts;
extern const TBilingual<EquipDialogTexts> kNewEquipTexts;
extern const TBilingual<EquipDialogTexts> kPropertyTexts;

} // namespace pellor
