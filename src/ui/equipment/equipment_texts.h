#pragma once
// Every caption and message of the search window and the add and property dialogs, in both
// languages.
#include <cstdint>

#include "state/language.h"

namespace pellor {

struct SearchWindowTexts
{
    const char* caption;
    const char* searchGroup;
    const char* rangeGroup;
    const char* from;
    const char* to;
    const char* search; // btnSearch while idle
    const char* stop;   // btnSearch while searching
    const char* completed;
    const char* searchedGroup;
    const char* existGroup;
    const char* nameEdit;
    const char* addrHeading;
    const char* nameHeading;
    const char* selectOneHint;
    const char* selectAllHint;
    const char* clear;
    const char* append;
    const char* saveNameByAddress; // CheckBox1, never shown
    const char* progress;          // accessible name of the progress bar

    const char* closeRefused;
    const char* alreadyListed;
    const char* alreadyInGrid;
    const char* missingName;
    const char* nothingToAppend;
    const char* badAddress; // %1: the cell as typed
    const char* listFull;   // %1: how many rows were left out
};

struct EquipDialogTexts
{
    const char* caption;
    const char* nameLabel;
    const char* addressLabel;
    const char* confirm; // btnNew of the add dialog, btnOK of the property dialog
    const char* cancel;
    const char* emptyName;
    const char* emptyAddress; // add dialog only
    const char* nameTooLong;
    const char* listFull; // add dialog only
};

// 1 gives the Chinese texts, any other value the English ones.
// Picked with Pick() from state/language.h.
extern const TBilingual<SearchWindowTexts> kSearchTexts;
extern const TBilingual<EquipDialogTexts> kNewEquipTexts;
extern const TBilingual<EquipDialogTexts> kPropertyTexts;

} // namespace pellor
