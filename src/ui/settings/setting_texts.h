#pragma once
// Texts of the setting dialog and the user settings view in Chinese and English: captions,
// group frames, box labels and the setting dialog's status line.
#include <cstdint>

#include "state/language.h"

namespace pellor {

struct TSettingTexts
{
    const char* DataSetCaption;
    const char* NameLabel;
    const char* ValueLabel;
    const char* SetButton;
    const char* PortOff;
    const char* Queued;       // %1 the unit's address
    const char* Sent;         // %1 the unit's address
    const char* Confirmed;    // %1 the value the unit reports
    const char* NotConfirmed; // %1 the value the unit reports
    const char* DroppedPortClosed; // %1 the unit's address
    const char* DroppedTooLate;    // %1 the unit's address
    const char* NotModbus;
    const char* NoUnitSelected;
    const char* UserSetCaption;
    const char* DeviceGroup;
    const char* BatteryGroup;
    const char* DryGroup;
    const char* NotCommunicating;
};

// Picked with Pick() from state/language.h.
extern const TBilingual<TSettingTexts> kSettingTexts;

// The label of a box of the user settings view by its object name; null for an unknown box.
const char* UserSetLabel(const char* box, TLanguage language);

} // namespace pellor
