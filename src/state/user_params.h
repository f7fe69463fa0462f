#pragma once
// The program's settings: port, protocol and link (TPortInfo), Language and RecInterval,
// loaded from and saved to "UserParaIni.ini" in the app folder. Readers use the globals directly.
#include <cstdint>
#include <string>

namespace pellor {

struct TPortInfo
{
    std::string ComName = "COM1";
    int32_t BaudRate = 9600;
    uint8_t StopBits = 1;
    bool AutoStart = false;
    uint8_t Protocol = 0;   // 0 YD/T 1363, 1 Ziruvo, 2 and 3 Modbus RTU, other: no codec
    int32_t ReadIntervalTimeout = 200;
    uint8_t WaitTimer = 15;
    uint8_t MaxReSend = 2;
    uint8_t CommErrCnt = 5;
    uint8_t CommLostCnt = 10;
};

extern TPortInfo PortInfo;
extern uint8_t Language;      // 1 Chinese, anything else English
extern int32_t RecInterval;   // data-log period in engine ticks, 0 = off; otherwise at least 50 after a load

void ResetUserParams();       // back to the defaults
void LoadUserParams();        // from <app folder>/UserParaIni.ini
void SaveUserParams();        // throws std::runtime_error when the file cannot be written

}  // namespace pellor
