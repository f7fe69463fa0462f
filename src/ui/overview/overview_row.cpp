/*
 * Builds one plain OverviewRow per unit from its record and memory, leaving measurement fields
 * empty when the state says the values are not current. It formats cell texts only when asked.
 * ChangedCells and SortKeyChanged compare two versions of a row so the model announces only cells
 * whose shown text or colour differ and sorts again only when a row's place can move.
 * OverviewOrder returns the permutation the model uses for its view rows, with severity and list
 * position breaking ties.
 */
#include "ui/overview/overview_row.h"

#include <algorithm>
#include <cmath>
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

// hh:mm:ss, put together by hand: the locale's formatter cost more than the rest of a row.
QString ClockText(const QTime& time)
{
    // Example: 3725500 ms gives 3725 s, parts 1, 2 and 5, and "01:02:05". The string starts as
    // eight colons, and the digits overwrite positions 0, 1, 3, 4, 6 and 7, leaving the colons at
    // 2 and 5.
    const int seconds = time.msecsSinceStartOfDay() / 1000;
    const std::array<int, 3> parts{seconds / 3600, seconds / 60 % 60, seconds % 60};
    QString text(8, QLatin1Char(':'));
    for (size_t i = 0; i < parts.size(); ++i) {
        text[qsizetype(3 * i)] = QLatin1Char(char('0' + parts[i] / 10));
        text[qsizetype(3 * i + 1)] = QLatin1Char(char('0' + parts[i] % 10));
    }
    return text;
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
    // One lambda serves the double and the int fields alike.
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
        // The full date and time is used, so answers on different days order correctly although
        // the cell shows only hh:mm:ss.
        return double(row.lastAnswer.toMSecsSinceEpoch());
    default:
        // Name and state have no number key; OverviewOrder orders those columns by their own
        // rules.
        return std::nullopt;
    }
}

// Whether two values read the same at the shown number of decimals. Most values that moved are
// told apart by their scaled figures; one near a rounding tie is judged by its text.
template <class T>
bool SameShown(const std::optional<T>& a, const std::optional<T>& b, int decimals)
{
    // Equal values, or both unknown, count as the same.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    // Example with one decimal: 230.04 and 230.06 scale to 2300.4 and 2300.6, which round to 2300
    // and 2301, so they differ, just as "230.0" and "230.1" do.
    const double scale = decimals == 0 ? 1.0 : std::pow(10.0, decimals);
    const double sa = double(*a) * scale;
    const double sb = double(*b) * scale;
    // How far the fraction lies from one half; taking abs of the difference covers negative values
    // too.
    auto nearTie = [](double v) { return std::abs(std::abs(v - std::trunc(v)) - 0.5) < 1e-6; };
    // Non-finite values and values within 1e-6 of a half go to the text comparison, which matches
    // what the cell prints.
    if (std::isfinite(sa) && std::isfinite(sb) && !nearTie(sa) && !nearTie(sb))
        return std::llround(sa) == std::llround(sb);
    return Fixed(double(*a), decimals) == Fixed(double(*b), decimals);
}

// Whether two times read the same as hh:mm:ss.
bool SameShownTime(const QDateTime& a, const QDateTime& b)
{
    // One known and one unknown time differ; two unknown times count as the same.
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid() || a == b)
        return true;
    // Only the whole second of the day is compared: 10:00:00.2 and 10:00:00.9 count as the same,
    // as does the same clock time on another day.
    return a.time().msecsSinceStartOfDay() / 1000 == b.time().msecsSinceStartOfDay() / 1000;
}

constexpr uint32_t Bit(int column)
{
    return uint32_t(1) << column;
}

struct HeaderTexts
{
    TText Short;
    TText Long;
};

// Indexed by column, so the entries follow the enum's order. Short is the heading; Long is spoken
// by screen readers and shown as the header tooltip.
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
    // The loss time is kept only while the unit is lost, so a recovered unit's state text carries
    // no time.
    row.lostSince = state == UnitState::Lost ? memory.lostSince : QDateTime();
    // The measurement fields stay empty, so those cells show the dash instead of stale or zero
    // figures.
    if (!ValuesAreCurrent(state))
        return row;
    const MeasurementBlock& m = rec.Meas;
    row.load = std::max({m.LoadPctA, m.LoadPctB, m.LoadPctC});
    row.capacity = m.BattCapacity;
    row.backup = m.BattBackupTime;
    // Voltages are the plain mean of three phases: 220, 230 and 240 give 230.0.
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
        // A lost unit with no recorded loss time falls through to the plain state word.
        if (row.state == UnitState::Lost && row.lostSince.isValid()) {
            const QString time = ClockText(row.lostSince.time());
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
        return row.lastAnswer.isValid() ? ClockText(row.lastAnswer.time()) : NoValueText();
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

uint32_t ChangedCells(const OverviewRow& before, const OverviewRow& after)
{
    uint32_t cells = 0;
    // A tooltip (the name's names the state) is asked for when it shows, so it needs no notice.
    if (before.name != after.name)
        cells |= Bit(kColName);
    if (before.address != after.address)
        cells |= Bit(kColAddress);
    // The state cell also changes when the shown loss time changes.
    if (before.state != after.state || !SameShownTime(before.lostSince, after.lostSince))
        cells |= Bit(kColState);
    if (!SameShown(before.load, after.load, 0))
        cells |= Bit(kColLoad);
    if (!SameShown(before.capacity, after.capacity, 0))
        cells |= Bit(kColBattery);
    if (!SameShown(before.backup, after.backup, 0))
        cells |= Bit(kColBackup);
    if (!SameShown(before.inputV, after.inputV, 1))
        cells |= Bit(kColInputV);
    if (!SameShown(before.outputV, after.outputV, 1))
        cells |= Bit(kColOutputV);
    if (!SameShown(before.alarms, after.alarms, 0))
        cells |= Bit(kColAlarms);
    if (!SameShownTime(before.lastAnswer, after.lastAnswer))
        cells |= Bit(kColLastAnswer);
    // The values after the state are greyed while they are not the unit's own.
    if (ValuesAreCurrent(before.state) != ValuesAreCurrent(after.state))
        for (int c = kColState + 1; c < kOverviewColumnCount; ++c)
            cells |= Bit(c);
    return cells;
}

bool SortKeyChanged(const OverviewRow& before, const OverviewRow& after, int column)
{
    // Every order breaks ties by severity, so a severity change matters for any column. By state,
    // severity and list position are the whole key, so nothing else can move the row.
    if (Severity(before.state) != Severity(after.state))
        return true;
    if (column == kColName)
        return before.name != after.name;
    if (column == kColState)
        return false;
    // Compares exact keys, not shown precision: a load going from 41.2 to 41.4 sorts again
    // although its text stays "41".
    return NumberKey(before, column) != NumberKey(after, column);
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
    // Lower Severity first, then lower list index. The index makes every pair distinct, so the
    // result is one total order.
    auto tie = [&](int a, int b) {
        const int sa = Severity(rows[size_t(a)].state);
        const int sb = Severity(rows[size_t(b)].state);
        if (sa != sb)
            return sa < sb;
        return a < b;
    };
    if (column == kColState) {
        // For the state column, descending reverses the list index as well as the severity.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return descending ? tie(b, a) : tie(a, b); });
        return order;
    }
    if (column == kColName) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // Names compare by the locale; equal names fall back to the severity and index order,
            // which descending does not reverse.
            const int c = QString::localeAwareCompare(rows[size_t(a)].name, rows[size_t(b)].name);
            if (c != 0)
                return descending ? c > 0 : c < 0;
            return tie(a, b);
        });
        return order;
    }
    // Keys are computed once, not in each comparison.
    std::vector<std::optional<double>> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys[i] = NumberKey(rows[i], column);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto& ka = keys[size_t(a)];
        const auto& kb = keys[size_t(b)];
        // The direction is ignored here. By battery with 80, none and 50: ascending gives 50, 80,
        // none, and descending gives 80, 50, none.
        if (ka.has_value() != kb.has_value())
            return ka.has_value();
        // Both keys are known here, since the branch above already handled a mismatch.
        if (ka && *ka != *kb)
            return descending ? *ka > *kb : *ka < *kb;
        return tie(a, b);
    });
    return order;
}

}  // namespace pellor
