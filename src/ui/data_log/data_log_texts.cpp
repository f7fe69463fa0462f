/*
 * Two fixed caption tables, one per language, filled with designated initializers so that each
 * text sits next to its field name; the fields are given in the order DataLogTexts declares them.
 * kDataLogTexts pairs the two tables for Pick. Columns gives one heading per grid column, in the
 * grid's column order; the viewer also sizes its columns from these headings.
 */
#include "ui/data_log/data_log_texts.h"

namespace pellor {

namespace {

// Simplified Chinese captions. The deletion help text names the month files in the DataLog
// year_month form.
const DataLogTexts kChinese{
    .Window = "数据日志",
    .ViewModeTitle = "查询方式",
    .ViewModes = {"按月", "按日"},
    .Search = "查询",
    .Refresh = "刷新",
    .LogSetting = "日志设定",
    .ExportCsv = "汇出",
    .ClearMonth = "清除月记录",
    .Columns = {"时间", "设备地址", "输入A相电压(V)", "输入B相电压(V)", "输入C相电压(V)", "输出A相电压(V)",
                "输出B相电压(V)", "输出C相电压(V)", "A相负载率(%)", "B相负载率(%)", "C相负载率(%)",
                "输出频率(Hz)", "直流输入电压(V)", "电池容量率(%)", "电池后备时间(分)"},
    .Loading = "正在读取数据日志...",
    .Sorting = "正在排序...",
    .Cancel = "取消",
    .SetWindow = "数据日志设定",
    .SaveData = "记录数据到日志中",
    .Interval = "记录间隔:",
    .Seconds = "秒",
    .Ok = "确定",
    .CancelButton = "取消",
    .DelWindow = "删除月记录",
    .DelHelp1 = "从下表中选择要删除的月数据记录,然后点击删除按钮!",
    .DelHelp2 = "列表项解析: 如DataLog2008_12表示的是2008年12月的月记录!",
    .DelButton = "删除该月记录",
    .DelHint = "删除所选项对应的月记录",
    .DelQuestion = "你确定要删除该月数据日志? ",
    .DelCaption = "请确认",
    .DelFailed = "无法删除月记录",
};

// English captions, in the same field order as the Chinese table.
const DataLogTexts kEnglish{
    .Window = "Data Log",
    .ViewModeTitle = "Search Type",
    .ViewModes = {"Month", "Date"},
    .Search = "Search",
    .Refresh = "Refresh",
    .LogSetting = "Log Setting",
    .ExportCsv = "Export",
    .ClearMonth = "Clear Month Record",
    .Columns = {"Time", "Address", "InV-A (V)", "InV-B (V)", "InV-C (V)", "OutV-A (V)", "OutV-B (V)",
                "OutV-C (V)", "Load-A (%)", "Load-B (%)", "Load-C (%)", "OutFreq (Hz)", "DC V(V)",
                "BattCapa (%)", "BattSuppTime(min)"},
    .Loading = "Reading the data log...",
    .Sorting = "Sorting...",
    .Cancel = "Cancel",
    .SetWindow = "Data Log Setting",
    .SaveData = "Save data to data log",
    .Interval = "Record Interval:",
    .Seconds = "sec",
    .Ok = "OK",
    .CancelButton = "Cancel",
    .DelWindow = "Delete Data Log",
    .DelHelp1 = "In left list, select a item that you want to delete, and then click deleting button,",
    .DelHelp2 = "data section of every item express time of this log.",
    .DelButton = "Delete Record Of This Month",
    .DelHint = "Delete the month record of the selected item",
    .DelQuestion = "Are you sure delete data log of this month ?",
    .DelCaption = "Confirm",
    .DelFailed = "Could not delete the month record",
};

} // namespace

// The English table is given first and the Chinese table second; Pick chooses between them by the
// current language.
const TBilingual<DataLogTexts> kDataLogTexts{kEnglish, kChinese};

} // namespace pellor
