#pragma once
// Shared message strings in the current language, filled by the main window's ApplyLanguage and
// read by the port button, the start-up and the supply rows.
#include <QString>
#include <array>
#include <cstdint>

#include "state/language.h"

namespace pellor {

constexpr int kMessageTextCount = 50;

// Position of each message in MessageTexts; the remaining entries stay empty.
enum MessageTextIndex : int {
    kMsgOpenCom = 0,         // port button while the port is closed
    kMsgCloseCom = 1,        // port button while the port is open
    kMsgPortIsLink = 2,      // suffix after the port name in status panel 1
    kMsgComClosed = 3,       // status panel 1 while the port is closed
    kMsgOpenPortError = 4,   // start-up could not open the port
    kMsgNoSupply = 5,        // input or UPS supply 0
    kMsgMainsSupply = 6,     // input supply 1
    kMsgBatterySupply = 7,   // input supply 2
    kMsgInverterSupply = 8,  // UPS supply 1
    kMsgBypassSupply = 9,    // UPS supply 2
    kMsgEcoSupply = 10,      // UPS supply 2 when the unit is set up for economy operation
    kMsgJointSupply = 11,    // input supply 3
    kMsgPortRetrying = 12,   // status panel 1 while a lost port is being reopened: %1 port, %2 seconds
};

extern std::array<QString, kMessageTextCount> MessageTexts;

// Fills MessageTexts in a language.
void FillMessageTexts(TLanguage language);

}  // namespace pellor
