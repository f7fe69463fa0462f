#include "ui/data_log/data_log_texts.h"

namespace pellor {

namespace {

const DataLogTexts kChinese{
    .window = "数据日志",
    .viewModeTitle = "查询方式",
    .viewModes = {"按月", "按日"},
    .year = "年",
    .month = "月",
    .date = "日",
    .specifyAddress = "指定设备地址:",
    .address = "设备地址",
    .search = "查询",
    .refresh = "刷新",
    .logSetting = "日志设定",
    .exportCsv = "汇出",
    .clearMonth = "清除月记录",
    .columns = {"时间", "设备地址", "输入A相电压(V)", "输入B相电压(V)", "输入C相电压(V)", "输出A相电压(V)",
                "输出B相电压(V)", "输出C相电压(V)", "A相负载率(%)", "B相负载率(%)", "C相负载率(%)",
                "输出频率(Hz)", "直流输入电压(V)", "电池容量率(%)", "电池后备时间(分)"},
    .loading = "正在读取数据日志...",
    .sorting = "正在排序...",
    .cancel = "取消",
    .setWindow = "数据日志设定",
    .saveData = "记录数据到日志中",
    .interval = "记录间隔:",
    .seconds = "秒",
    .ok = "确定",
    .cancelButton = "取消",
    .delWindow = "删除月记录",
    .delHelp1 = "从下表中选择要删除的月数据记录,然后点击删除按钮!",
    .delHelp2 = "列表项解析: 如DataLog2008_12表示的是2008年12月的月记录!",
    .delButton = "删除该月记录",
    .delHint = "删除所选项对应的月记录",
    .delQuestion = "你确定要删除该月数据日志? ",
    .delCaption = "请确认",
    .delFailed = "无法删除月记录",
};

const DataLogTexts kEnglish{
    .window = "Data Log",
    .viewModeTitle = "Search Type",
    .viewModes = {"Month", "Date"},
    .year = "Year",
    .month = "Month",
    .date = "Date",
    .specifyAddress = "Specify Equipment Address:",
    .address = "Equipment address",
    .search = "Search",
    .refresh = "Refresh",
    .logSetting = "Log Setting",
    .exportCsv = "Export",
    .clearMonth = "Clear Month Record",
    .columns = {"Time", "Address", "InV-A (V)", "InV-B (V)", "InV-C (V)", "OutV-A (V)", "OutV-B (V)",
                "OutV-C (V)", "Load-A (%)", "Load-B (%)", "Load-C (%)", "OutFreq (Hz)", "DC V(V)",
                "BattCapa (%)", "BattSuppTime(min)"},
    .loading = "Reading the data log...",
    .sorting = "Sorting...",
    .cancel = "Cancel",
    .setWindow = "Data Log Setting",
    .saveData = "Save data to data log",
    .interval = "Record Interval:",
    .seconds = "sec",
    .ok = "OK",
    .cancelButton = "Cancel",
    .delWindow = "Delete Data Log",
    .delHelp1 = "In left list, select a item that you want to delete, and then click deleting button,",
    .delHelp2 = "data section of every item express time of this log.",
    .delButton = "Delete Record Of This Month",
    .delHint = "Delete the month record of the selected item",
    .delQuestion = "Are you sure delete data log of this month ?",
    .delCaption = "Confirm",
    .delFailed = "Could not delete the month record",
};

} // namespace

const TBilingual<DataLogTexts> kDataLogTexts{kEnglish, kChinese};

} // namespace pellor
