/*
 * Holds the Chinese and English texts for the setting dialog and the user settings view, plus a
 * table of box labels. kSettingTexts pairs the two text structs with English first, and callers
 * choose one by language through Pick. UserSetLabel finds a box's label by comparing its object
 * name against the table entries.
 */
#include "ui/settings/setting_texts.h"

#include <cstring>

namespace pellor {

namespace {

// Designated initializers must follow the field order of TSettingTexts. The %1 markers stay in the
// strings for the caller to fill.
const TSettingTexts kChinese{
    .DataSetCaption = "数据设置",
    .NameLabel = "项目名称",
    .ValueLabel = "数值",
    .SetButton = "设置",
    .PortOff = "Serial Port Off",
    .Queued = "设置已排队，等待发送到设备 %1。",
    .Sent = "设置已发送到设备 %1，等待读回。",
    .Confirmed = "已确认：设备现在报告 %1。",
    .NotConfirmed = "未确认：两个读取周期后设备仍报告 %1。",
    .DroppedPortClosed = "发往设备 %1 的命令已取消：串口已关闭。",
    .DroppedTooLate = "发往设备 %1 的命令已取消：10 秒内未能发出。",
    .NotModbus = "已保存，未发送：只有 Modbus 协议的设备接受设置。",
    .NoUnitSelected = "请先在设备树中选择一台设备。",
    .UserSetCaption = "用户设置量",
    .DeviceGroup = "设备设置",
    .BatteryGroup = "电池设置",
    .DryGroup = "干接点设置",
    .NotCommunicating = "该设备未联机!",
};

// The same fields in English. The two tables must fill every field, since an unset pointer would
// be null.
const TSettingTexts kEnglish{
    .DataSetCaption = "Data Set",
    .NameLabel = "Name",
    .ValueLabel = "Value",
    .SetButton = "Set",
    .PortOff = "Serial Port Off",
    .Queued = "Setting queued for unit %1.",
    .Sent = "Setting sent to unit %1; waiting for it to read back.",
    .Confirmed = "Confirmed: the unit now reports %1.",
    .NotConfirmed = "Not confirmed: after two read cycles the unit still reports %1.",
    .DroppedPortClosed = "Command for unit %1 dropped: the port closed.",
    .DroppedTooLate = "Command for unit %1 dropped: it could not go out within 10 s.",
    .NotModbus = "Stored, not sent: only Modbus units accept settings.",
    .NoUnitSelected = "Select a unit in the equipment tree first.",
    .UserSetCaption = "User Set",
    .DeviceGroup = "Device Set",
    .BatteryGroup = "Battery Set",
    .DryGroup = "Dry Set",
    .NotCommunicating = "The device is not communication!",
};

// One entry per box of the user settings view: the box's object name and its label in both
// languages.
struct TBoxLabel
{
    const char* Box;
    TText Label;
};

// Each name must match an object name that TFrmUserSet::AddBox gives, or that box's label lookup
// returns null. Each label pair lists English first, then Chinese.
constexpr TBoxLabel kBoxLabels[] = {
    {"edtSysID", {"Parallel ID", "并机系统ID"}},
    {"edtSetMode", {"Work Mode", "工作模式"}},
    {"edtVoltLevel", {"System Voltage Level(V)", "系统电压等级(V)"}},
    {"edtFreqLevel", {"System Frequency Level(Hz)", "系统频率等级(Hz)"}},
    {"edtParaNum", {"Parallel Amount", "并机台数"}},
    {"edtRedunNum", {"Parallel Redundancy", "并机冗余"}},
    {"edtBpsFreq", {"Bypass Frequency Range", "旁路频率跟踪范围"}},
    {"edtBpsVMax", {"Bypass Volt Upper Limit", "旁路电压上限"}},
    {"edtBpsVMin", {"Bypass Volt lower Limit", "旁路电压下限"}},
    {"edtBpChg", {"Max. BPM transfer times", "旁路切换次数限制"}},
    {"edtOutputVFine", {"Invert-Volt adjustment", "逆变电压微调"}},
    {"edtBpsFRate", {"Bypass Frequency Rate", "旁路频率跟踪速率"}},
    {"edtAutoOn", {"Auto Turn-on", "自启动"}},
    {"edtBpOverTmp", {"Over Temp.", "旁路过温供电"}},
    {"edtBuzzer", {"Buzzer", "蜂鸣器"}},
    {"edtTmpSW", {"Temp sensor switch", "温度传感器"}},
    {"edtOptVolt", {"Operation Mode", "操作模式"}},
    {"edtBattNum", {"Battery Number", "电池节数"}},
    {"edtBattBoostV", {"Boost upper limit Volt.(V/Cell)", "均充电压上限(V/Cell)"}},
    {"edtEodV", {"EOD Volt(V/Cell)", "EOD电压(V/Cell)"}},
    {"edtBattGroup", {"Battery Group", "电池组数"}},
    {"edtBattCap", {"Single Battery Capability(AH)", "单节电池容量(AH)"}},
    {"edtBattFloat", {"Float base Volt.(V/Cell)", "浮充基准电压(V/Cell)"}},
    {"edtMaxChgCurr", {"Max Charge current(A)", "最大充电电流(A)"}},
    {"edtPreAlarm", {"Shutdown PreAlarm Time(min)", "关机预报警时间(分钟)"}},
    {"edtBoostLast", {"Boost Last Time(min)", "均充持续时间(分钟)"}},
    {"edtBoostChg", {"Boost Charge", "均充"}},
    {"Edit1", {"Battery Switch Check", "电池开关检测"}},
    {"Edit2", {"Battery DRV", "电池脱扣"}},
    {"Edit3", {"Bypass Feedback", "旁路反灌"}},
};

} // namespace

// English comes first, the same order as the pairs in kBoxLabels.
const TBilingual<TSettingTexts> kSettingTexts{kEnglish, kChinese};

const char* UserSetLabel(const char* box, TLanguage language)
{
    // Linear scan with strcmp, since the name arrives as a C string taken from the box's object
    // name.
    for (const TBoxLabel& l : kBoxLabels)
        if (std::strcmp(l.Box, box) == 0)
            return Pick(l.Label, language);
    // An unknown name gives null rather than an empty text.
    return nullptr;
}

} // namespace pellor
