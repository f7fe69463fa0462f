#include "ui/settings/setting_texts.h"

#include <cstring>

namespace pellor {

namespace {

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

struct TBoxLabel
{
    const char* Box;
    const char* Chinese;
    const char* English;
};

constexpr TBoxLabel kBoxLabels[] = {
    {"edtSysID", "并机系统ID", "Parallel ID"},
    {"edtSetMode", "工作模式", "Work Mode"},
    {"edtVoltLevel", "系统电压等级(V)", "System Voltage Level(V)"},
    {"edtFreqLevel", "系统频率等级(Hz)", "System Frequency Level(Hz)"},
    {"edtParaNum", "并机台数", "Parallel Amount"},
    {"edtRedunNum", "并机冗余", "Parallel Redundancy"},
    {"edtBpsFreq", "旁路频率跟踪范围", "Bypass Frequency Range"},
    {"edtBpsVMax", "旁路电压上限", "Bypass Volt Upper Limit"},
    {"edtBpsVMin", "旁路电压下限", "Bypass Volt lower Limit"},
    {"edtBpChg", "旁路切换次数限制", "Max. BPM transfer times"},
    {"edtOutputVFine", "逆变电压微调", "Invert-Volt adjustment"},
    {"edtBpsFRate", "旁路频率跟踪速率", "Bypass Frequency Rate"},
    {"edtAutoOn", "自启动", "Auto Turn-on"},
    {"edtBpOverTmp", "旁路过温供电", "Over Temp."},
    {"edtBuzzer", "蜂鸣器", "Buzzer"},
    {"edtTmpSW", "温度传感器", "Temp sensor switch"},
    {"edtOptVolt", "操作模式", "Operation Mode"},
    {"edtBattNum", "电池节数", "Battery Number"},
    {"edtBattBoostV", "均充电压上限(V/Cell)", "Boost upper limit Volt.(V/Cell)"},
    {"edtEodV", "EOD电压(V/Cell)", "EOD Volt(V/Cell)"},
    {"edtBattGroup", "电池组数", "Battery Group"},
    {"edtBattCap", "单节电池容量(AH)", "Single Battery Capability(AH)"},
    {"edtBattFloat", "浮充基准电压(V/Cell)", "Float base Volt.(V/Cell)"},
    {"edtMaxChgCurr", "最大充电电流(A)", "Max Charge current(A)"},
    {"edtPreAlarm", "关机预报警时间(分钟)", "Shutdown PreAlarm Time(min)"},
    {"edtBoostLast", "均充持续时间(分钟)", "Boost Last Time(min)"},
    {"edtBoostChg", "均充", "Boost Charge"},
    {"Edit1", "电池开关检测", "Battery Switch Check"},
    {"Edit2", "电池脱扣", "Battery DRV"},
    {"Edit3", "旁路反灌", "Bypass Feedback"},
};

} // namespace

const TSettingTexts& SettingTexts(uint8_t language)
{
    return language == 1 ? kChinese : kEnglish;
}

const char* UserSetLabel(const char* box, uint8_t language)
{
    for (const TBoxLabel& l : kBoxLabels)
        if (std::strcmp(l.Box, box) == 0)
            return language == 1 ? l.Chinese : l.English;
    return nullptr;
}

} // namespace pellor
