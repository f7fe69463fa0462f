#pragma once
// Texts of the command windows (battery test, remote control) and of the password prompt's
// message, in Chinese and English.
#include <cstdint>
#include "state/language.h"

namespace pellor {

struct TCommandTexts
{
    const char* TestCaption;
    const char* TestTimeLabel;
    const char* TestButton;
    const char* CancelTestButton;
    const char* InvalidTestTime;
    const char* ControlCaption;
    const char* ControlPanel;
    const char* OnItem;
    const char* OffItem;
    const char* SureButton;
    const char* TurnOffQuestion; // %1 the unit's name, %2 its address
    const char* Queued;          // %1 the address
    const char* Sent;            // %1 the address
    const char* DroppedPortClosed; // %1 the address
    const char* DroppedTooLate;    // %1 the address
    const char* PortClosed;        // the refusal while the port is not open
    const char* NoUnitSelected;
    const char* NotModbus;
    const char* PasswordInvalid;
    const char* PasswordName; // accessible name of the password box
    const char* Yes;
    const char* No;
};

// Picked with Pick() from state/language.h.
extern const TBilingual<TCommandTexts> kCommandTexts;

} // namespace pellor
