#include "ui/history/history_texts.h"

namespace pellor {

namespace {

const HistoryTexts kChinese{
    .window = "历史曲线",
    .unitCaption = "%1 (地址 %2)",
    .rangeLabel = "范围:",
    .ranges = {"日", "周", "月", "自定义"},
    .fromLabel = "从:",
    .toLabel = "到:",
    .show = "显示",
    .zoomIn = "放大",
    .zoomOut = "缩小",
    .panLeft = "向前",
    .panRight = "向后",
    .wholeRange = "全部",
    .exportPng = "汇出图片",
    .exportCsv = "汇出数据",
    .chartsLabel = "曲线:",
    .chartTitles = {"输入电压(V)", "输出电压(V)", "负载率(%)", "输出频率(Hz)", "直流输入电压(V)", "电池容量率(%)"},
    .chartShort = {"输入电压", "输出电压", "负载率", "频率", "直流电压", "电池容量"},
    .phases = {"A相", "B相", "C相"},
    .loading = "正在读取数据日志...",
    .cancel = "取消",
    .status = "记录: %1 条, 中断: %2 处, 事件: %3 个",
    .empty = "该设备在此范围内没有记录",
    .cancelled = "已取消读取",
    .readFailed = "无法读取数据日志: ",
    .gapTip = "%1 至 %2 无记录",
    .pngFilter = "PNG 图片 (*.png)",
    .pngFailed = "无法写入文件 %1",
    .graphUnit = "%1 (地址 %2)",
    .graphNoUnit = "未选择设备",
    .history = "历史曲线",
};

const HistoryTexts kEnglish{
    .window = "History",
    .unitCaption = "%1 (address %2)",
    .rangeLabel = "Range:",
    .ranges = {"Day", "Week", "Month", "From–to"},
    .fromLabel = "From:",
    .toLabel = "To:",
    .show = "Show",
    .zoomIn = "Zoom In",
    .zoomOut = "Zoom Out",
    .panLeft = "Earlier",
    .panRight = "Later",
    .wholeRange = "Whole Range",
    .exportPng = "Export Picture",
    .exportCsv = "Export Data",
    .chartsLabel = "Charts:",
    .chartTitles = {"Input Voltage(V)", "Output Voltage(V)", "Load(%)", "Output Frequency(Hz)", "DC Voltage(V)",
                    "Battery Capacity(%)"},
    .chartShort = {"Input V", "Output V", "Load", "Frequency", "DC V", "Capacity"},
    .phases = {"Phase A", "Phase B", "Phase C"},
    .loading = "Reading the data log...",
    .cancel = "Cancel",
    .status = "Snapshots: %1, gaps: %2, events: %3",
    .empty = "No snapshot of this unit in the range",
    .cancelled = "Reading cancelled",
    .readFailed = "Cannot read the data log: ",
    .gapTip = "No snapshot from %1 to %2",
    .pngFilter = "PNG pictures (*.png)",
    .pngFailed = "Cannot write %1",
    .graphUnit = "%1 (address %2)",
    .graphNoUnit = "No unit selected",
    .history = "History",
};

} // namespace

const TBilingual<HistoryTexts> kHistoryTexts{kEnglish, kChinese};

} // namespace pellor
