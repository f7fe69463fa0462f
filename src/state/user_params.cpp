#include "state/user_params.h"

#include "platform/app_folder.h"
#include "platform/ini_file.h"

#include <stdexcept>

namespace pellor {

namespace {

constexpr int32_t kMinRecInterval = 50;

uint8_t LowByte(int32_t value)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF);
}

}  // namespace

void ResetUserParams()
{
    UserParams = TUserParams{};
}

void LoadUserParams()
{
    const TPortInfo d;
    const IniFile ini(SettingsPath());
    UserParams.FileProblem = ini.ReadProblem();
    if (!UserParams.FileProblem.empty())
        return;
    PortInfo.ComName = ini.ReadString("CommPort", "ComName", d.ComName);
    PortInfo.BaudRate = ini.ReadInteger("CommPort", "BaudRate", d.BaudRate);
    PortInfo.StopBits = LowByte(ini.ReadInteger("CommPort", "StopBits", d.StopBits));
    PortInfo.ReadIntervalTimeout = ini.ReadInteger("CommPort", "ReadIntervalTimeout", d.ReadIntervalTimeout);
    PortInfo.AutoStart = ini.ReadInteger("CommPort", "AutoStart", d.AutoStart ? 1 : 0) != 0;
    PortInfo.Protocol = LowByte(ini.ReadInteger("CommPort", "Protocol", d.Protocol));
    PortInfo.WaitTimer = LowByte(ini.ReadInteger("CommMast", "WaitTimer", d.WaitTimer));
    PortInfo.MaxReSend = LowByte(ini.ReadInteger("CommMast", "MaxReSend", d.MaxReSend));
    PortInfo.CommErrCnt = LowByte(ini.ReadInteger("CommMast", "CommErrCnt", d.CommErrCnt));
    PortInfo.CommLostCnt = LowByte(ini.ReadInteger("CommMast", "CommLostCnt", d.CommLostCnt));
    PortInfo.FastPoll = ini.ReadInteger("CommMast", "FastPoll", d.FastPoll) != 0 ? 1 : 0;
    Language = LowByte(ini.ReadInteger("Language", "Language", 0));
    RecInterval = ini.ReadInteger("DataLog", "RecInterval", kDefaultRecInterval);
    // 0 is "data log off" and must stay off after a restart; other values below the minimum
    // would log faster than the bus can be read.
    if (RecInterval != 0 && RecInterval < kMinRecInterval)
        RecInterval = kMinRecInterval;
}

void SaveUserParams()
{
    // The file may hold settings (the network credentials among them) that nobody could read
    // at the load: writing this run's values over it would lose them for good.
    if (!UserParams.FileProblem.empty())
        throw std::runtime_error("The settings were not saved: \"" + SettingsPath() +
                                 "\" is left as it is, since it could not be read: " + UserParams.FileProblem);
    IniFile ini(SettingsPath());
    ini.WriteString("CommPort", "ComName", PortInfo.ComName);
    ini.WriteInteger("CommPort", "BaudRate", PortInfo.BaudRate);
    ini.WriteInteger("CommPort", "StopBits", PortInfo.StopBits);
    ini.WriteInteger("CommPort", "ReadIntervalTimeout", PortInfo.ReadIntervalTimeout);
    ini.WriteInteger("CommPort", "AutoStart", PortInfo.AutoStart ? 1 : 0);
    ini.WriteInteger("CommPort", "Protocol", PortInfo.Protocol);
    ini.WriteInteger("CommMast", "WaitTimer", PortInfo.WaitTimer);
    ini.WriteInteger("CommMast", "MaxReSend", PortInfo.MaxReSend);
    ini.WriteInteger("CommMast", "CommErrCnt", PortInfo.CommErrCnt);
    ini.WriteInteger("CommMast", "CommLostCnt", PortInfo.CommLostCnt);
    // Written once it was ever set, so a file without the key stays as it was.
    if (PortInfo.FastPoll != 0 || !ini.ReadString("CommMast", "FastPoll", "").empty())
        ini.WriteInteger("CommMast", "FastPoll", PortInfo.FastPoll);
    ini.WriteInteger("Language", "Language", Language);
    ini.WriteInteger("DataLog", "RecInterval", RecInterval);
    ini.Save();
}

}  // namespace pellor
