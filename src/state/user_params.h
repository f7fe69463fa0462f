#pragma once
// The program's settings: port, protocol and link (TPortInfo), Language and RecInterval,
// loaded from and saved to "UserParaIni.ini" in the app folder. Readers use the names directly.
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
    // 0 keeps one request every 1.3 s; 1 sends each request as soon as the line is free.
    uint8_t FastPoll = 0;
};

constexpr int32_t kDefaultRecInterval = 600;

// The settings record: everything "UserParaIni.ini" holds.
struct TUserParams
{
    TPortInfo PortInfo;
    uint8_t Language = 0;        // 1 Chinese, anything else English
    int32_t RecInterval = kDefaultRecInterval;   // data-log period in engine ticks, 0 = off; otherwise at least 50 after a load
    // Why the last load could not read the file that is there (empty: it was read, or there is
    // none). Meanwhile the settings in memory are not the file's, so no save may replace it.
    std::string FileProblem;
};

inline TUserParams UserParams;

// The names every reader and writer uses; each is a field of UserParams.
inline TPortInfo& PortInfo = UserParams.PortInfo;
inline uint8_t& Language = UserParams.Language;
inline int32_t& RecInterval = UserParams.RecInterval;

void ResetUserParams();       // back to the defaults
// From <app folder>/UserParaIni.ini. A missing file gives the defaults; a file that is there
// but cannot be read leaves every setting as it was and sets FileProblem.
void LoadUserParams();
// Throws std::runtime_error when the file cannot be written, and without writing while
// FileProblem is set. Every save of the settings goes through here.
void SaveUserParams();

}  // namespace pellor
