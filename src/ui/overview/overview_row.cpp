#include "ui/overview/overview_row.h"

#include <algorithm>
#include <array>
#include <numeric>
#include "ui/common/pick_text.h"

namespace pellor {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

template <class T>
QString Known(const std::optional<T>& value, int decimals)
{
    if (!value)
        return NoValueText();
    return Fixed(double(*value), decimals);
}

// The sort key of a cell; nothing for a value not known.
std::optional<double> NumberKey(const OverviewRow& row, int column)
{
    auto key = [](const auto& v) -> std::optional<double> {
        if (!v)
            return std::nullopt;
        return double(*v);
    };
    switch (column) {
    case kColAddress:
        return row.address;
    case kColLoad:
        return key(row.load);
    case kColBattery:
        return key(row.capacity);
    case kColBackup:
        return key(row.backup);
    case kColInputV:
        return key(row.inputV);
    case kColOutputV:
        return key(row.outputV);
    case kColAlarms:
        return key(row.alarms);
    case kColLastAnswer:
        if (!row.lastAnswer.isValid())
            return std::nullopt;
        return double(row.lastAnswer.toMSecsSinceEpoch());
    default:
        return std::nullopt;
    }
}

struct HeaderTexts
{
    TText Short;
    TText Long;
};

constexpr std::array<HeaderTexts, kOverviewColumnCount> kHeaders{{
    {{"Unit", "设备"}, {"Unit name", "设备名称"}},
    {{"Address", "地址"}, {"Bus address", "总线地址"}},
    {{"State", "状态"}, {"State of the unit", "设备状态"}},
    {{"Load %", "负载 %"}, {"Load of the most loaded phase, per cent", "最大相负载百分比"}},
    {{"Battery %", "电池 %"}, {"Battery capacity, per cent", "电池容量百分比"}},
    {{"Backup min", "后备 分钟"}, {"Battery backup time, minutes", "电池后备时间 分钟"}},
    {{"Input V", "输入 V"}, {"Input voltage, mean of the phases, volts", "输入电压 三相平均 伏"}},
    {{"Output V", "输出 V"}, {"Output voltage, mean of the phases, volts", "输出电压 三相平均 伏"}},
    {{"Alarms", "告警"}, {"Active alarms", "当前告警数"}},
    {{"Last answer", "最后应答"}, {"Time of the last answer", "最后应答时间"}},
}};

}  // namespace

QString NoValueText()
{
    return U("—");
}

OverviewRow MakeOverviewRow(const QString& name, uint8_t address, UnitState state, const DeviceRecord& rec,
                            const UnitMemory& memory)
{
    OverviewRow row;
    row.name = name;
    row.address = address;
    row.state = state;
    row.lastAnswer = memory.lastAnswer;
    row.lostSince = state == UnitState::Lost ? memory.lostSince : QDateTime();
    if (!ValuesAreCurrent(state))
        return row;
    const MeasurementBlock& m = rec.Meas;
    row.load = std::max({m.LoadPctA, m.LoadPctB, m.LoadPctC});
    row.capacity = m.BattCapacity;
    row.backup = m.BattBackupTime;
    row.inputV = (m.InputVoltA + m.InputVoltB + m.InputVoltC) / 3;
    row.outputV = (m.OutputVoltA + m.OutputVoltB + m.OutputVoltC) / 3;
    row.alarms = NamedAlarmCount(rec);
    return row;
}

QString OverviewCellText(const OverviewRow& row, int column, TLanguage language)
{
    switch (column) {
    case kColName:
        return row.name;
    case kColAddress:
        return QString::number(row.address);
    case kColState:
        if (row.state == UnitState::Lost && row.lostSince.isValid()) {
            const QString time = row.lostSince.time().toString(QStringLiteral("hh:mm:ss"));
            return PickText({"Lost since %1", "%1 起通讯中断"}, language).arg(time);
        }
        return UnitStateText(row.state, language);
    case kColLoad:
        return Known(row.load, 0);
    case kColBattery:
        return Known(row.capacity, 0);
    case kColBackup:
        return Known(row.backup, 0);
    case kColInputV:
        return Known(row.inputV, 1);
    case kColOutputV:
        return Known(row.outputV, 1);
    case kColAlarms:
        return Known(row.alarms, 0);
    case kColLastAnswer:
        return row.lastAnswer.isValid() ? row.lastAnswer.time().toString(QStringLiteral("hh:mm:ss")) : NoValueText();
    default:
        return {};
    }
}

QString OverviewHeaderText(int column, TLanguage language)
{
    if (column < 0 || column >= kOverviewColumnCount)
        return {};
    const HeaderTexts& h = kHeaders[size_t(column)];
    return PickText(h.Short, language);
}

QString OverviewHeaderAccessibleText(int column, TLanguage language)
{
    if (column < 0 || column >= kOverviewColumnCount)
        return {};
    const HeaderTexts& h = kHeaders[size_t(column)];
    return PickText(h.Long, language);
}

bool OverviewColumnIsNumber(int column)
{
    // The last column stretches: its time stands at the left, next to the figures.
    return column != kColName && column != kColState && column != kColLastAnswer;
}

std::vector<int> OverviewOrder(const std::vector<OverviewRow>& rows, int column, bool descending)
{
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    auto tie = [&](int a, int b) {
        const int sa = Severity(rows[size_t(a)].state);
        const int sb = Severity(rows[size_t(b)].state);
        if (sa != sb)
            return sa < sb;
        return a < b;
    };
    if (column == kColState) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return descending ? tie(b, a) : tie(a, b); });
        return order;
    }
    if (column == kColName) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = QString::localeAwareCompare(rows[size_t(a)].name, rows[size_t(b)].name);
            if (c != 0)
                return descending ? c > 0 : c < 0;
            return tie(a, b);
        });
        return order;
    }
    std::vector<std::optional<double>> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys[i] = NumberKey(rows[i], column);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto& ka = keys[size_t(a)];
        const auto& kb = keys[size_t(b)];
        if (ka.has_value() != kb.has_value())
            return ka.has_value();
        if (ka && *ka != *kb)
            return descending ? *ka > *kb : *ka < *kb;
        return tie(a, b);
    });
    return order;
}

}  // namespace pellor
