#include "ui/overview/site_summary.h"
#include "ui/common/pick_text.h"

namespace pellor {

namespace {

struct Phrase
{
    UnitState state;
    const char* One;       // English, one unit
    const char* Many;      // English, %1 units
    const char* Chinese;   // %1 units
};

// In the order the banner names them: what cuts the load's supply short first.
constexpr Phrase kPhrases[] = {
    {UnitState::OnBattery, "%1 unit on battery", "%1 units on battery", "%1 台电池供电"},
    {UnitState::Lost, "%1 unit lost", "%1 units lost", "%1 台通讯中断"},
    {UnitState::OutputOff, "%1 unit with output off", "%1 units with output off", "%1 台输出关闭"},
    {UnitState::CommError, "%1 unit with communication errors", "%1 units with communication errors",
     "%1 台通讯异常"},
    {UnitState::OnBypass, "%1 unit on bypass", "%1 units on bypass", "%1 台旁路供电"},
};

}  // namespace

SiteSummary Summarise(const std::vector<OverviewRow>& rows)
{
    SiteSummary s;
    for (const OverviewRow& row : rows) {
        ++s.units[size_t(row.state)];
        if (row.alarms)
            s.alarms += *row.alarms;
    }
    return s;
}

std::optional<UnitState> WorstTrouble(const SiteSummary& summary)
{
    for (int state = 0; state < kUnitStateCount; ++state)
        if (StateIsTrouble(UnitState(state)) && summary.units[size_t(state)] > 0)
            return UnitState(state);
    // Alarms of a unit whose state says more (on battery, output off) still count.
    if (summary.alarms > 0)
        return UnitState::Alarm;
    return std::nullopt;
}

QString SiteSummaryText(const SiteSummary& summary, TLanguage language)
{
    QStringList parts;
    for (const Phrase& p : kPhrases) {
        const int n = summary.units[size_t(p.state)];
        if (n == 0)
            continue;
        parts << PickText({n == 1 ? p.One : p.Many, p.Chinese}, language).arg(n);
    }
    if (summary.alarms > 0) {
        parts << PickText({summary.alarms == 1 ? "%1 alarm" : "%1 alarms", "%1 条告警"}, language).arg(summary.alarms);
    } else if (const int faulted = summary.units[size_t(UnitState::Alarm)]; faulted > 0) {
        // A unit in its fault mode without a named alarm.
        parts << PickText({faulted == 1 ? "%1 unit in fault" : "%1 units in fault", "%1 台故障"}, language)
                     .arg(faulted);
    }
    return parts.join(QString::fromUtf8(" · "));
}

}  // namespace pellor
