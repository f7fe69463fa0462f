/*
 * Builds the Prometheus text exposition of a feed view as one string. BuildMetricsText calls
 * TExposition family by family in a fixed order. Family writes the HELP and TYPE lines and records
 * the family name that every sample line then uses, so samples are added only inside a Family
 * callback. Counters cover every unit that has a record, while measurement families go through
 * PerFreshUnit and leave out units that are not fresh.
 */
#include "feeds/metrics_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>

#include "feeds/ups_naming.h"
#include "feeds/ups_status.h"
#include "platform/version.h"

namespace pellor {

namespace {

std::string Number(double value)
{
    // Prometheus spells the special values NaN, +Inf and -Inf, whereas to_chars would write them
    // in lower case.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    // Without a format, to_chars gives the shortest form that reads back to the same double, which
    // fits in 32 characters; 230.5 stays "230.5".
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

class TExposition
{
public:
    explicit TExposition(const TFeedView& view) : FView(view) {}

    // One family: HELP and TYPE once, then the samples its writer adds.
    void Family(const char* name, const char* help, const std::function<void()>& samples, const char* type = "gauge")
    {
        FText += std::string("# HELP ") + name + " " + help + "\n";
        FText += std::string("# TYPE ") + name + " " + type + "\n";
        // FName is overwritten for each family; Sample and Bare write to whichever family was
        // opened last.
        FName = name;
        samples();
    }

    // labels: the unit's own (port, address, ups) followed by extra, already formatted.
    void Sample(const TFeedUnit* unit, const std::string& extra, double value)
    {
        // Every Sample line carries the port label. The port name is escaped, while the ups label
        // is written as UpsName gives it.
        std::string labels = "port=\"" + EscapeLabelValue(FView.PortName) + "\"";
        // A null unit gives a sample of the port alone, as pellor_ups_port_open uses.
        if (unit != nullptr)
            labels += ",address=\"" + std::to_string(unit->Address) + "\",ups=\"" +
                      UpsName(FView.PortName, unit->Address) + "\"";
        if (!extra.empty())
            labels += "," + extra;
        FText += FName + "{" + labels + "} " + Number(value) + "\n";
    }

    // A sample without the port's label, for what belongs to the monitor itself.
    void Bare(const std::string& labels, double value) { FText += FName + "{" + labels + "} " + Number(value) + "\n"; }

    // A counter of every listed unit, fresh or not: a lost unit's requests go on being counted.
    void Counter(const char* name, const char* help, uint64_t DeviceRecord::*total)
    {
        // A member pointer lets one function serve all three counters. A unit without a record is
        // skipped, not sampled as 0.
        Family(
            name, help,
            [&] {
                for (const TFeedUnit& unit : FView.Units)
                    if (unit.Record != nullptr)
                        Sample(&unit, "", static_cast<double>(unit.Record->*total));
            },
            "counter");
    }

    void PerFreshUnit(const std::function<void(const TFeedUnit&, const DeviceRecord&)>& write)
    {
        for (const TFeedUnit& unit : FView.Units)
            if (IsFresh(FView, unit))
                write(unit, *unit.Record);
    }

    // divisor turns a percentage into a ratio: a load of 85 with divisor 100 gives 0.85. Each
    // unit's three samples are written together, L1 to L3.
    void Phases(const char* name, const char* help, double MeasurementBlock::*a, double MeasurementBlock::*b,
                double MeasurementBlock::*c, double divisor = 1.0)
    {
        Family(name, help, [&] {
            PerFreshUnit([&](const TFeedUnit& unit, const DeviceRecord& rec) {
                Sample(&unit, "phase=\"L1\"", rec.Meas.*a / divisor);
                Sample(&unit, "phase=\"L2\"", rec.Meas.*b / divisor);
                Sample(&unit, "phase=\"L3\"", rec.Meas.*c / divisor);
            });
        });
    }

    void Single(const char* name, const char* help, const std::function<double(const DeviceRecord&)>& read)
    {
        Family(name, help, [&] {
            PerFreshUnit([&](const TFeedUnit& unit, const DeviceRecord& rec) { Sample(&unit, "", read(rec)); });
        });
    }

    std::string Take() { return std::move(FText); }

private:
    // Held by reference, so the view must outlive the builder, as it does within the one
    // BuildMetricsText call.
    const TFeedView& FView;
    std::string FText;
    std::string FName;
};

}  // namespace

std::string EscapeLabelValue(std::string_view value)
{
    std::string out;
    // A backslash or a quote gets a backslash in front, and a line feed becomes the two characters
    // backslash and n: a"b gives a\"b.
    for (char c : value) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

std::string BuildMetricsText(const TFeedView& view)
{
    using M = MeasurementBlock;
    TExposition e(view);
    // Bare is used because the version belongs to the monitor, not to any port.
    e.Family("pellor_build_info", "The monitor's version; always 1.", [&] {
        e.Bare("version=\"" + EscapeLabelValue(GetVersionString("FileVersion")) + "\"", 1);
    });
    e.Family("pellor_ups_port_open", "Whether the monitor's serial port is open (1) or closed (0).",
             [&] { e.Sample(nullptr, "", view.PortOpen ? 1 : 0); });
    // Every listed unit is sampled, fresh or not, so a stale unit shows 0 instead of vanishing.
    e.Family("pellor_ups_up", "Whether the unit's data is fresh: port open, link not lost, status decoded.", [&] {
        for (const TFeedUnit& unit : view.Units)
            e.Sample(&unit, "", IsFresh(view, unit) ? 1 : 0);
    });
    e.Family("pellor_ups_info", "The listed unit, its description and serial number; always 1.", [&] {
        for (const TFeedUnit& unit : view.Units) {
            // The token is built once and serves as UpsDescription's second argument.
            const std::string token = UpsName(view.PortName, unit.Address);
            e.Sample(&unit,
                     "description=\"" + EscapeLabelValue(UpsDescription(unit.Name, token)) + "\",serial=\"" +
                         EscapeLabelValue(UpsSerial(view.SiteName, view.PortName, unit.Address)) + "\"",
                     1);
        }
    });
    e.Counter("pellor_ups_requests_total", "Requests sent to the unit since the monitor started.",
              &DeviceRecord::TotalRequests);
    e.Counter("pellor_ups_replies_total", "Valid replies from the unit since the monitor started.",
              &DeviceRecord::TotalReplies);
    e.Counter("pellor_ups_link_lost_total", "Times the unit's link was lost since the monitor started.",
              &DeviceRecord::TotalLinkLosses);
    // A unit that has not replied yet has LastReplyTime 0 and gets no sample, not a timestamp of
    // zero.
    e.Family("pellor_ups_last_reply_timestamp_seconds", "Unix time of the unit's latest valid reply.", [&] {
        for (const TFeedUnit& unit : view.Units)
            if (unit.LastReplyTime > 0)
                e.Sample(&unit, "", unit.LastReplyTime);
    });
    e.Phases("pellor_ups_input_voltage_volts", "Input voltage, phase to neutral.", &M::InputVoltA, &M::InputVoltB,
             &M::InputVoltC);
    e.Phases("pellor_ups_input_current_amperes", "Input current.", &M::InputCurrA, &M::InputCurrB, &M::InputCurrC);
    e.Phases("pellor_ups_output_voltage_volts", "Output voltage, phase to neutral.", &M::OutputVoltA,
             &M::OutputVoltB, &M::OutputVoltC);
    e.Phases("pellor_ups_output_current_amperes", "Output current.", &M::OutputCurrA, &M::OutputCurrB,
             &M::OutputCurrC);
    e.Phases("pellor_ups_output_load_ratio", "Output load as a fraction of full load.", &M::LoadPctA, &M::LoadPctB,
             &M::LoadPctC, 100.0);
    e.Single("pellor_ups_output_frequency_hertz", "Output frequency.",
             [](const DeviceRecord& r) { return r.Meas.OutputFreq; });
    e.Single("pellor_ups_battery_voltage_volts", "Battery (DC) voltage, both strings.",
             [](const DeviceRecord& r) { return r.Meas.BattVolt; });
    e.Single("pellor_ups_battery_current_amperes", "Battery current, both strings.",
             [](const DeviceRecord& r) { return r.Meas.BattCurr; });
    e.Single("pellor_ups_battery_charge_current_amperes", "Battery charge current, both strings.",
             [](const DeviceRecord& r) { return r.Meas.BattChargeCurr; });
    // Divided by 100 for a ratio: a reading of 75 gives 0.75.
    e.Single("pellor_ups_battery_charge_ratio", "Remaining battery capacity as a fraction of full.",
             [](const DeviceRecord& r) { return r.Meas.BattCapacity / 100.0; });
    // Multiplied by 60 for seconds: a reading of 30 gives 1800.
    e.Single("pellor_ups_battery_runtime_seconds", "Battery backup time the unit expects.",
             [](const DeviceRecord& r) { return r.Meas.BattBackupTime * 60.0; });
    // Divided by 10: a reading of 253 gives 25.3.
    e.Single("pellor_ups_battery_temperature_celsius", "Battery temperature.",
             [](const DeviceRecord& r) { return r.Meas.BattTemp / 10.0; });
    e.Single("pellor_ups_mode_code", "The unit's operating mode as it reports it (4 online, 5 battery, ...).",
             [](const DeviceRecord& r) { return r.Mode; });
    e.Family("pellor_ups_status", "The unit's state as NUT ups.status tokens: 1 when the token is set.", [&] {
        e.PerFreshUnit([&](const TFeedUnit& unit, const DeviceRecord& rec) {
            // Every token StatusTokens gives is written, set or not, so a cleared token reads 0
            // instead of disappearing.
            for (const auto& [token, set] : StatusTokens(DeriveUpsCondition(rec)))
                e.Sample(&unit, std::string("status=\"") + token + "\"", set ? 1 : 0);
        });
    });
    e.Single("pellor_ups_alarms_active", "Named alarms active on the unit.",
             [](const DeviceRecord& r) { return static_cast<double>(NamedAlarms(r).size()); });
    e.Family("pellor_ups_alarm", "An active alarm of the unit (code in hexadecimal as the monitor shows it).", [&] {
        e.PerFreshUnit([&](const TFeedUnit& unit, const DeviceRecord& rec) {
            for (const ActiveAlarm& alarm : NamedAlarms(rec)) {
                const std::string text = EnglishAlarmText(alarm);
                // The code label is the alarm text up to its first blank, or the whole text when
                // there is no blank. It is not escaped; the English alarm label is.
                e.Sample(&unit,
                         "code=\"" + text.substr(0, text.find(' ')) + "\",alarm=\"" + EscapeLabelValue(alarm.English) +
                             "\"",
                         1);
            }
        });
    });
    return e.Take();
}

}  // namespace pellor
