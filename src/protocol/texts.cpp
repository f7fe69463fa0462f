#include "protocol/texts.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "protocol/alarm_list.h"
#include "protocol/alarm_names.h"
#include "state/user_params.h"

namespace pellor {

namespace {

struct CodeText
{
    int32_t Code;
    const char* Chinese;
    const char* English;
};

constexpr std::array<CodeText, 7> kCommEventTexts = {{
    {18, "通讯中断", "Communication lost"},
    {19, "通讯异常", "Communication Error"},
    {20, "监控软件开启", "Monitor software is open"},
    {21, "监控软件关闭", "Monitor software is closed"},
    {22, "通讯建立", "Communication upbuilt"},
    {23, "通讯恢复", "Communication recovered"},
    {40, "网络服务无法监听", "Network server cannot listen"},
}};

// Code 18 is no device mode: the main window shows it for a lost link or a closed port.
constexpr std::array<CodeText, 12> kModeTexts = {{
    {1, "待机状态", "Standby Status"},
    {2, "无输出状态", "Non-Output"},
    {3, "旁路状态", "Bypass Status"},
    {4, "市电状态", "Online"},
    {5, "电池状态", "Battery Status"},
    {6, "电池自检状态", "Battery Self-Test"},
    {7, "逆变启动中", "Inverter In Soft Starting"},
    {8, "经济模式", "ECO Status"},
    {9, "EPO状态", "EPO Status"},
    {10, "维护旁路模式", "Maintain Bypass Status"},
    {11, "故障模式", "Fault Status"},
    {18, "通讯中断", "Communication lost"},
}};

bool Chinese()
{
    return Language == 1;
}

template <size_t N> std::string TextOf(const std::array<CodeText, N>& table, int32_t code)
{
    for (const CodeText& t : table) {
        if (t.Code == code)
            return Chinese() ? t.Chinese : t.English;
    }
    return {};
}

const AlarmName* FindExactAlarmName(int32_t code)
{
    const auto it = std::lower_bound(AlarmNames.begin(), AlarmNames.end(), code,
                                     [](const AlarmName& n, int32_t c) { return n.Code < c; });
    if (it == AlarmNames.end() || it->Code != code)
        return nullptr;
    return &*it;
}

}  // namespace

const AlarmName* FindAlarmName(int32_t code)
{
    if (const AlarmName* name = FindExactAlarmName(code))
        return name;
    // Codes of a multi-bit alarm's later bits (and the Ziruvo codes that coincide with them)
    // are named after the alarm their key belongs to.
    if (const AlarmBitRow* row = LookupAlarmBit(code))
        return FindExactAlarmName(row->Code);
    return nullptr;
}

std::string CommEventText(int32_t code)
{
    return TextOf(kCommEventTexts, code);
}

std::string ModeText(int32_t mode)
{
    return TextOf(kModeTexts, mode);
}

std::string AlarmText(const AlarmEntry& alarm)
{
    const AlarmName* name = FindAlarmName(alarm.Code);
    if (name == nullptr)
        return {};
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%03X-%02X ", static_cast<unsigned>(alarm.Code),
                  static_cast<unsigned>(alarm.Mask));
    return std::string(prefix) + (Chinese() ? name->Chinese : name->English);
}

}  // namespace pellor
