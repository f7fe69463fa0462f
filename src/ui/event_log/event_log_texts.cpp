/*
 * Defines the English and Chinese caption sets of the event log viewer as two constant instances
 * and publishes them together as one bilingual pair.
 */
#include "ui/event_log/event_log_texts.h"

namespace pellor {

namespace {

// The four ViewModes entries follow the viewer's view mode ids, from 0 for All to 3 for Date.
const EventLogTexts kChinese{
    .Window = "事件日志",
    .ViewModeTitle = "查询时间范围",
    .ViewModes = {"全部", "按年", "按月", "按日"},
    .Search = "查询",
    .Refresh = "刷新",
    .ExportCsv = "汇出",
    .Clear = "清空数据库",
    .Columns = {"序号", "时间", "设备地址", "事件"},
    .ClearQuestion = "是否清除掉所有的事件记录？",
    .ClearCaption = "请确定",
    .LogFile = "日志文件:",
    .LiveLog = "当前日志",
    .ReadOnly = "存档 (只读)",
    .NewEvent = "新到的事件",
};

const EventLogTexts kEnglish{
    .Window = "Event Log",
    .ViewModeTitle = "Search Type",
    .ViewModes = {"All", "Year", "Month", "Date"},
    .Search = "Search",
    .Refresh = "Refresh",
    .ExportCsv = "Export",
    .Clear = "Clear Database",
    .Columns = {"Index", "Time", "Address", "Event"},
    .ClearQuestion = "Are you sure Delete all records ? ",
    .ClearCaption = "Confirm",
    .LogFile = "Log file:",
    .LiveLog = "Current log",
    .ReadOnly = "Archive (read-only)",
    .NewEvent = "New event",
};

} // namespace

// English comes first and Chinese second; the viewer reads both sets directly as .English and
// .Chinese.
const TBilingual<EventLogTexts> kEventLogTexts{kEnglish, kChinese};

} // namespace pellor
