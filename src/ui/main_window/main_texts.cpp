#include "ui/main_window/main_texts.h"

namespace pellor {

namespace {

const MainWindowTexts kChinese = {
    .windowCaption = "Pellor5000监控",
    .childCaptions = {"实时信息", "曲线图"},
    .btnSearch = {"搜索", "搜索RS485网络上的逆变器"},
    .btnNew = {"添加", "在设备树中添加要被监控的逆变器"},
    .btnDelete = {"删除", "从设备树中删除不需要再监控的逆变器"},
    .btnProperty = {"属性", "查看设备树中指定的逆变器属性"},
    .tabData = "数据",
    .tabSketch = "示意图",
    .inputVolt = {"输入A相电压", "输入B相电压", "输入C相电压"},
    .inputCurr = {"输入A相电流", "输入B相电流", "输入C相电流"},
    .outputVolt = {"输出A相电压", "输出B相电压", "输出C相电压"},
    .outputCurr = {"输出A相电流", "输出B相电流", "输出C相电流"},
    .loadTitle = "UPS负载率",
    .loadCaptions = {"A相", "B相", "C相"},
    .panelDCInputVP = "直流输入电压 - 正<P align=\"center\"></P>",
    .panelDCInputVN = "直流输入电压 - 负<P align=\"center\"></P>",
    .panelBackupTime = "电池后备时间<P align=\"center\"></P>",
    .panelCapacity = "电池容量率<P align=\"center\"></P>",
    .panelOutputFreq = "输出频率<P align=\"center\"></P>",
    .panelChargeCurrP = "电池充电电流 - 正<P align=\"center\"></P>",
    .panelChargeCurrN = "电池充电电流 - 负<P align=\"center\"></P>",
    .panelBattTemp = "电池温度<P align=\"center\"></P>",
    .chart1Title = "输入电压(V)",
    .chart2Title = "输出电压(V)",
    .grpSwitch = "开关状态",
    .grpAlarm = "告警",
    .grpSwitchHint = "ON为闭合,OFF为断开",
    .inputSwitchRow = "输入开关状态:",
    .bypassSwitchRow = "旁路开关状态:",
    .outputSwitchRow = "输出开关状态:",
    .maintSwitchRow = "维修旁路开关状态:",
    .inputSupplyRow = "输入供电状态:",
    .upsSupplyRow = "UPS供电状态:",
    .version = "版本 ",
    .backupMinutes = "分钟",
};

const MainWindowTexts kEnglish = {
    .windowCaption = "Pellor5000 Monitor",
    .childCaptions = {"Real-time Info", "Graph"},
    .btnSearch = {"Search", "Search inverters on RS485 network"},
    .btnNew = {"Append", "Append inverter of need to be Monitored "},
    .btnDelete = {"Delete", "Delete inverter of need not to be used"},
    .btnProperty = {"Property", "View property of inverter"},
    .tabData = "Data",
    .tabSketch = "Sketch Map",
    .inputVolt = {"Input A Phase V", "Input B Phase V", "Input C Phase V"},
    .inputCurr = {"Input A Phase A", "Input B Phase A", "Input C Phase A"},
    .outputVolt = {"Output A Phase V", "Output B Phase V", "Output C Phase V"},
    .outputCurr = {"Output A Phase A", "Output B Phase A", "Output C Phase A"},
    .loadTitle = "Load percent",
    .loadCaptions = {"A phase", "B phase", "C phase"},
    .panelDCInputVP = "DC Input Voltage - P<P align=\"center\"></P>",
    .panelDCInputVN = "DC Input Voltage - N<P align=\"center\"></P>",
    .panelBackupTime = "Support Time Of Battery<P align=\"center\"></P>",
    .panelCapacity = "Capability of Battery<P align=\"center\"></P>",
    .panelOutputFreq = "Output Frequence<P align=\"center\"></P>",
    .panelChargeCurrP = "Battery charge current - P<P align=\"center\"></P>",
    .panelChargeCurrN = "Battery charge current - N<P align=\"center\"></P>",
    .panelBattTemp = "Battery temperature<P align=\"center\"></P>",
    .chart1Title = "Input Voltage(V)",
    .chart2Title = "Output Voltage(V)",
    .grpSwitch = "Switch Status",
    .grpAlarm = "Alarm",
    .grpSwitchHint = "ON express switch is closed,OFF express switch is open",
    .inputSwitchRow = "Input Switch Status:",
    .bypassSwitchRow = "Bypass Switch Status:",
    .outputSwitchRow = "Output Switch Status:",
    .maintSwitchRow = "Manu-Bypass Switch Status:",
    .inputSupplyRow = "Input Supply Power Status:",
    .upsSupplyRow = "UPS Supply Power Status:",
    .version = "Version ",
    .backupMinutes = "Minute",
};

}  // namespace

const MainWindowTexts& MainTextsFor(uint8_t language)
{
    return language == 1 ? kChinese : kEnglish;
}

}  // namespace pellor
