/*
 * Looks up display texts by code. The small code tables for link events and modes are scanned in
 * order, and the sorted AlarmNames table is binary-searched, with a fallback through the alarm-bit
 * table for codes that have no row of their own. Each text is chosen by Pick between its English
 * and Chinese form, and an unknown code yields an empty string.
 */
#include "protocol/texts.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "protocol/alarm_list.h"
#include "protocol/alarm_names.h"
#include "state/language.h"

namespace pellor {

namespace {

struct CodeText
{
    int32_t Code;
    TText Text;
};

// Code 18 appears here and in the mode table with the same text, so either lookup gives the
// lost-link wording.
constexpr std::array<CodeText, 7> kCommEventTexts = {{
    {18, {"Communication lost", "通讯中断"}},
    {19, {"Communication Error", "通讯异常"}},
    {20, {"Monitor software is open", "监控软件开启"}},
    {21, {"Monitor software is closed", "监控软件关闭"}},
    {22, {"Communication upbuilt", "通讯建立"}},
    {23, {"Communication recovered", "通讯恢复"}},
    {40, {"Network server cannot listen", "网络服务无法监听"}},
}};

// Code 18 is no device mode: the main window shows it for a lost link or a closed port.
constexpr std::array<CodeText, 12> kModeTexts = {{
    {1, {"Standby Status", "待机状态"}},
    {2, {"Non-Output", "无输出状态"}},
    {3, {"Bypass Status", "旁路状态"}},
    {4, {"Online", "市电状态"}},
    {5, {"Battery Status", "电池状态"}},
    {6, {"Battery Self-Test", "电池自检状态"}},
    {7, {"Inverter In Soft Starting", "逆变启动中"}},
    {8, {"ECO Status", "经济模式"}},
    {9, {"EPO Status", "EPO状态"}},
    {10, {"Maintain Bypass Status", "维护旁路模式"}},
    {11, {"Fault Status", "故障模式"}},
    {18, {"Communication lost", "通讯中断"}},
}};

// Returns the first row whose code matches; with no match it returns an empty string.
template <size_t N> std::string TextOf(const std::array<CodeText, N>& table, int32_t code)
{
    for (const CodeText& t : table) {
        if (t.Code == code)
            return Pick(t.Text);
    }
    return {};
}

const AlarmName* FindExactAlarmName(int32_t code)
{
    // lower_bound needs AlarmNames sorted by ascending Code. It finds the first row not below
    // code, so the check after it keeps only an exact match.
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
    // The prefix needs at most 19 bytes (eight hex digits for each value, a dash, a space and the
    // terminator), so 32 never truncates. For example, code 0x1A2 with mask 0x10 prints "1A2-10 ".
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%03X-%02X ", static_cast<unsigned>(alarm.Code),
                  static_cast<unsigned>(alarm.Mask));
    return std::string(prefix) + Pick(TText{name->English, name->Chinese});
}

}  // namespace pellor
