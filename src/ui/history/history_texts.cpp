/*
 * Holds the history view's captions as two filled HistoryTexts sets and pairs them in
 * kHistoryTexts.
 */
#include "ui/history/history_texts.h"

namespace pellor {

namespace {

// Designated initializers must follow the member order of HistoryTexts, and a member left out
// would be a null pointer, so each set lists every field in declaration order.
const HistoryTexts kChinese{
    .Window = "历史曲线",
    .UnitCaption = "%1 (地址 %2)",
    .RangeLabel = "范围:",
    .Ranges = {"日", "周", "月", "自定义"},
    .FromLabel = "从:",
    .ToLabel = "到:",
    .Show = "显示",
    .ZoomIn = "放大",
    .ZoomOut = "缩小",
    .PanLeft = "向前",
    .PanRight = "向后",
    .WholeRange = "全部",
    .ExportPng = "汇出图片",
    .ExportCsv = "汇出数据",
    .ChartsLabel = "曲线:",
    .ChartTitles = {"输入电压(V)", "输出电压(V)", "负载率(%)", "输出频率(Hz)", "直流输入电压(V)", "电池容量率(%)"},
    .ChartShort = {"输入电压", "输出电压", "负载率", "频率", "直流电压", "电池容量"},
    .Phases = {"A相", "B相", "C相"},
    .Loading = "正在读取数据日志...",
    .Cancel = "取消",
    .Status = "记录: %1 条, 中断: %2 处, 事件: %3 个",
    .Empty = "该设备在此范围内没有记录",
    .Cancelled = "已取消读取",
    .ReadFailed = "无法读取数据日志: ",
    .GapTip = "%1 至 %2 无记录",
    .PngFilter = "PNG 图片 (*.png)",
    .PngFailed = "无法写入文件 %1",
    .GraphUnit = "%1 (地址 %2)",
    .GraphNoUnit = "未选择设备",
    .History = "历史曲线",
};

// Each string must keep the same %1, %2 and %3 placeholders as its counterpart in the other set,
// so either language is filled the same way; ChartTitles and ChartShort hold kHistoryChartCount
// entries each, in the same order in both sets.
const HistoryTexts kEnglish{
    .Window = "History",
    .UnitCaption = "%1 (address %2)",
    .RangeLabel = "Range:",
    .Ranges = {"Day", "Week", "Month", "From–to"},
    .FromLabel = "From:",
    .ToLabel = "To:",
    .Show = "Show",
    .ZoomIn = "Zoom In",
    .ZoomOut = "Zoom Out",
    .PanLeft = "Earlier",
    .PanRight = "Later",
    .WholeRange = "Whole Range",
    .ExportPng = "Export Picture",
    .ExportCsv = "Export Data",
    .ChartsLabel = "Charts:",
    .ChartTitles = {"Input Voltage(V)", "Output Voltage(V)", "Load(%)", "Output Frequency(Hz)", "DC Voltage(V)",
                    "Battery Capacity(%)"},
    .ChartShort = {"Input V", "Output V", "Load", "Frequency", "DC V", "Capacity"},
    .Phases = {"Phase A", "Phase B", "Phase C"},
    .Loading = "Reading the data log...",
    .Cancel = "Cancel",
    .Status = "Snapshots: %1, gaps: %2, events: %3",
    .Empty = "No snapshot of this unit in the range",
    .Cancelled = "Reading cancelled",
    .ReadFailed = "Cannot read the data log: ",
    .GapTip = "No snapshot from %1 to %2",
    .PngFilter = "PNG pictures (*.png)",
    .PngFailed = "Cannot write %1",
    .GraphUnit = "%1 (address %2)",
    .GraphNoUnit = "No unit selected",
    .History = "History",
};

} // namespace

// The English set is passed first and the Chinese one second; Pick() chooses between them.
const TBilingual<HistoryTexts> kHistoryTexts{kEnglish, kChinese};

} // namespace pellor
