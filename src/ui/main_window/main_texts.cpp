/*
 * Holds the main window's page captions and hints as two MainWindowTexts tables, one Chinese and
 * one English, and joins them into kMainTexts for Pick() to choose from. Both tables use
 * designated initializers, which must name the fields in their declaration order; a field left out
 * would be a null pointer. So a field added to MainWindowTexts needs a line in each table, placed
 * in the same order as the struct.
 */
#include "ui/main_window/main_texts.h"

namespace pellor {

namespace {

// Each three-element array runs phase A, B, C; every panel title ends with the markup in
// kCentreMarkup, which is stripped before display.
const MainWindowTexts kChinese = {
    .WindowCaption = "Pellor5000监控",
    .ChildCaptions = {"实时信息", "曲线图"},
    .BtnSearch = {"搜索", "搜索RS485网络上的逆变器"},
    .BtnNew = {"添加", "在设备树中添加要被监控的逆变器"},
    .BtnDelete = {"删除", "从设备树中删除不需要再监控的逆变器"},
    .BtnProperty = {"属性", "查看设备树中指定的逆变器属性"},
    .BtnAllUnits = {"全部设备", "一览全部设备的状态"},
    .TabData = "数据",
    .TabSketch = "示意图",
    .InputVolt = {"输入A相电压", "输入B相电压", "输入C相电压"},
    .InputCurr = {"输入A相电流", "输入B相电流", "输入C相电流"},
    .OutputVolt = {"输出A相电压", "输出B相电压", "输出C相电压"},
    .OutputCurr = {"输出A相电流", "输出B相电流", "输出C相电流"},
    .LoadTitle = "UPS负载率",
    .LoadCaptions = {"A相", "B相", "C相"},
    .PanelDCInputVP = "直流输入电压 - 正<P align=\"center\"></P>",
    .PanelDCInputVN = "直流输入电压 - 负<P align=\"center\"></P>",
    .PanelBackupTime = "电池后备时间<P align=\"center\"></P>",
    .PanelCapacity = "电池容量率<P align=\"center\"></P>",
    .PanelOutputFreq = "输出频率<P align=\"center\"></P>",
    .PanelChargeCurrP = "电池充电电流 - 正<P align=\"center\"></P>",
    .PanelChargeCurrN = "电池充电电流 - 负<P align=\"center\"></P>",
    .PanelBattTemp = "电池温度<P align=\"center\"></P>",
    .Chart1Title = "输入电压(V)",
    .Chart2Title = "输出电压(V)",
    .GrpSwitch = "开关状态",
    .GrpAlarm = "告警",
    .GrpSwitchHint = "ON为闭合,OFF为断开",
    .InputSwitchRow = "输入开关状态:",
    .BypassSwitchRow = "旁路开关状态:",
    .OutputSwitchRow = "输出开关状态:",
    .MaintSwitchRow = "维修旁路开关状态:",
    .InputSupplyRow = "输入供电状态:",
    .UpsSupplyRow = "UPS供电状态:",
    .Version = "版本 ",
    .BackupMinutes = "分钟",
};

// The trailing space in Version separates it from the version number that follows it, giving
// "Version " plus the number on the status panel.
const MainWindowTexts kEnglish = {
    .WindowCaption = "Pellor5000 Monitor",
    .ChildCaptions = {"Real-time Info", "Graph"},
    .BtnSearch = {"Search", "Search inverters on RS485 network"},
    .BtnNew = {"Append", "Append inverter of need to be Monitored "},
    .BtnDelete = {"Delete", "Delete inverter of need not to be used"},
    .BtnProperty = {"Property", "View property of inverter"},
    .BtnAllUnits = {"All Units", "The state of every unit at a glance"},
    .TabData = "Data",
    .TabSketch = "Sketch Map",
    .InputVolt = {"Input A Phase V", "Input B Phase V", "Input C Phase V"},
    .InputCurr = {"Input A Phase A", "Input B Phase A", "Input C Phase A"},
    .OutputVolt = {"Output A Phase V", "Output B Phase V", "Output C Phase V"},
    .OutputCurr = {"Output A Phase A", "Output B Phase A", "Output C Phase A"},
    .LoadTitle = "Load percent",
    .LoadCaptions = {"A phase", "B phase", "C phase"},
    .PanelDCInputVP = "DC Input Voltage - P<P align=\"center\"></P>",
    .PanelDCInputVN = "DC Input Voltage - N<P align=\"center\"></P>",
    .PanelBackupTime = "Support Time Of Battery<P align=\"center\"></P>",
    .PanelCapacity = "Capability of Battery<P align=\"center\"></P>",
    .PanelOutputFreq = "Output Frequence<P align=\"center\"></P>",
    .PanelChargeCurrP = "Battery charge current - P<P align=\"center\"></P>",
    .PanelChargeCurrN = "Battery charge current - N<P align=\"center\"></P>",
    .PanelBattTemp = "Battery temperature<P align=\"center\"></P>",
    .Chart1Title = "Input Voltage(V)",
    .Chart2Title = "Output Voltage(V)",
    .GrpSwitch = "Switch Status",
    .GrpAlarm = "Alarm",
    .GrpSwitchHint = "ON express switch is closed,OFF express switch is open",
    .InputSwitchRow = "Input Switch Status:",
    .BypassSwitchRow = "Bypass Switch Status:",
    .OutputSwitchRow = "Output Switch Status:",
    .MaintSwitchRow = "Manu-Bypass Switch Status:",
    .InputSupplyRow = "Input Supply Power Status:",
    .UpsSupplyRow = "UPS Supply Power Status:",
    .Version = "Version ",
    .BackupMinutes = "Minute",
};

}  // namespace

// The English table is passed first and the Chinese second.
const TBilingual<MainWindowTexts> kMainTexts{kEnglish, kChinese};

}  // namespace pellor
