#include "ui/event_log/event_log_texts.h"

namespace pellor {

namespace {

const EventLogTexts kChinese{
    .window = "事件日志",
    .viewModeTitle = "查询时间范围",
    .viewModes = {"全部", "按年", "按月", "按日"},
    .year = "年",
    .month = "月",
    .date = "日",
    .specifyAddress = "指定设备地址:",
    .address = "设备地址",
    .search = "查询",
    .refresh = "刷新",
    .exportCsv = "汇出",
    .clear = "清空数据库",
    .columns = {"序号", "时间", "设备地址", "事件"},
    .clearQuestion = "是否清除掉所有的事件记录？",
    .clearCaption = "请确定",
    .logFile = "日志文件:",
    .liveLog = "当前日志",
    .readOnly = "存档 (只读)",
    .newEvent = "新到的事件",
};

const EventLogTexts kEnglish{
    .window = "Event Log",
    .viewModeTitle = "Search Type",
    .viewModes = {"All", "Year", "Month", "Date"},
    .year = "Year",
    .month = "Month",
    .date = "Date",
    .specifyAddress = "Specify Equipment Address:",
    .address = "Equipment address",
    .search = "Search",
    .refresh = "Refresh",
    .exportCsv = "Export",
    .clear = "Clear Database",
    .columns = {"Index", "Time", "Address", "Event"},
    .clearQuestion = "Are you sure Delete all records ? ",
    .clearCaption = "Confirm",
    .logFile = "Log file:",
    .liveLog = "Current log",
    .readOnly = "Archive (read-only)",
    .newEvent = "New event",
};

} // namespace

const TBilingual<EventLogTexts> kEventLogTexts{kEnglish, kChinese};

} // namespace pellor
