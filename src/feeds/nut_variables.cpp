/*
 * Holds the fixed table of NUT variables, each row a name, a description, a string length and a
 * plain function that reads the value from a unit in the feed view. The public functions look a
 * row up by name, name its type and read every row for one unit. A reader returns no value when
 * the unit lacks the figure, and NutValues drops such rows, so a unit's list is the table order
 * minus its absent rows. Numbers pass through Fixed, so they carry fixed decimals and no negative
 * zero.
 */
#include "feeds/nut_variables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "feeds/ups_naming.h"
#include "feeds/ups_status.h"
#include "platform/version.h"
#include "protocol/protocol_kind.h"

namespace pellor {

namespace {

using Value = std::optional<std::string>;

std::string Fixed(double value, int decimals)
{
    // NaN or infinity would print as text no client reads as a number, so it is shown as 0.
    if (!std::isfinite(value))
        value = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // "-0.0" reads as a fault to a person and as garbage to some parsers.
    if (std::string_view(text) == "-0.0" || std::string_view(text) == "-0")
        return decimals == 0 ? "0" : "0.0";
    return text;
}

const MeasurementBlock& Meas(const TFeedUnit& unit)
{
    // Every reader goes through the unit's Record pointer, so a unit handed to any row must have
    // its record set.
    return unit.Record->Meas;
}

double Mean(double a, double b, double c)
{
    // A plain average with no weighting: 230, 231 and 229 give 230, printed "230.0".
    return (a + b + c) / 3.0;
}

bool HasSettings(const TFeedView& view)
{
    return ProtocolTraitsOf(view.Protocol).ReadsSettings;
}

Value Nominal(const TFeedView& view, unsigned value)
{
    // A 0 setting is treated like a missing one, so both nominal voltage rows and the frequency
    // row vanish from the list rather than report 0.
    if (!HasSettings(view) || value == 0)
        return std::nullopt;
    return std::to_string(value);
}

// NUT clients read a reply line into a 512-byte buffer and cut or reject a longer one, so the
// alarm list stops at whole alarms within this and says how many it left out.
constexpr size_t kMaxAlarmValue = 400;

Value AlarmValue(const TFeedView&, const TFeedUnit& unit)
{
    const auto alarms = NamedAlarms(*unit.Record);
    if (alarms.empty())
        return std::nullopt;
    // Room for " and 80 more" is kept while further alarms follow, so the note always fits.
    const size_t noteRoom = std::string_view(" and 80 more").size();
    std::string out;
    for (size_t i = 0; i < alarms.size(); ++i) {
        const std::string text = EnglishAlarmText(alarms[i]);
        const size_t room = i + 1 < alarms.size() ? noteRoom : 0;
        // The 2 is kept for the ", " separator even before the first alarm. With 380 bytes
        // written, a 10-byte alarm and more to come, 380 + 2 + 10 + 12 = 404 exceeds 400, so with
        // 5 alarms stopping at i = 3 the value ends " and 2 more".
        if (out.size() + 2 + text.size() + room > kMaxAlarmValue) {
            out += " and " + std::to_string(alarms.size() - i) + " more";
            break;
        }
        out += (out.empty() ? "" : ", ") + text;
    }
    return out;
}

// Expands to three rows, one per phase, by joining string literals and field names:
// PHASE_ROWS("input.L", "-N.voltage", ..., InputVolt, 1) gives "input.L1-N.voltage" read from
// InputVoltA, then L2 from InputVoltB and L3 from InputVoltC.
#define PHASE_ROWS(prefix, suffix, desc, field, decimals)                                           \
    NutVariable{prefix "1" suffix, desc " (L1)", 0,                                                 \
                [](const TFeedView&, const TFeedUnit& u) -> Value { return Fixed(Meas(u).field##A, decimals); }}, \
    NutVariable{prefix "2" suffix, desc " (L2)", 0,                                                 \
                [](const TFeedView&, const TFeedUnit& u) -> Value { return Fixed(Meas(u).field##B, decimals); }}, \
    NutVariable{prefix "3" suffix, desc " (L3)", 0,                                                 \
                [](const TFeedView&, const TFeedUnit& u) -> Value { return Fixed(Meas(u).field##C, decimals); }}

// The serial starts with the site name (at most 64 bytes) before "-COM1-003".
constexpr int kSerialLength = 96;
// A name of 40 GBK bytes takes at most 60 bytes in UTF-8.
constexpr int kDescriptionLength = 60;

// std::to_array fixes the row count from the list, and the order here is the order NutValues
// reports; StringLength 0 marks a number.
const auto kVariables = std::to_array<NutVariable>({
    {"device.type", "Device type", 8, [](const TFeedView&, const TFeedUnit&) -> Value { return "ups"; }},
    {"device.mfr", "Device manufacturer", 32, [](const TFeedView&, const TFeedUnit&) -> Value { return "Pellor"; }},
    {"device.model", "Device model", 32,
     [](const TFeedView&, const TFeedUnit&) -> Value { return "Pellor three-phase UPS"; }},
    {"device.serial", "Device serial number", kSerialLength,
     [](const TFeedView& v, const TFeedUnit& u) -> Value { return UpsSerial(v.SiteName, v.PortName, u.Address); }},
    {"device.description", "Device description", kDescriptionLength,
     [](const TFeedView& v, const TFeedUnit& u) -> Value {
         // The port token from UpsName stands in when the unit's own name cannot be shown.
         return UpsDescription(u.Name, UpsName(v.PortName, u.Address));
     }},
    // The ups.* mirrors of device.*: older clients read only these.
    {"ups.mfr", "UPS manufacturer", 32, [](const TFeedView&, const TFeedUnit&) -> Value { return "Pellor"; }},
    {"ups.model", "UPS model", 32,
     [](const TFeedView&, const TFeedUnit&) -> Value { return "Pellor three-phase UPS"; }},
    {"driver.name", "Driver name", 32, [](const TFeedView&, const TFeedUnit&) -> Value { return "pellor5000"; }},
    {"driver.version", "Driver version", 32,
     [](const TFeedView&, const TFeedUnit&) -> Value { return GetVersionString("FileVersion"); }},
    {"ups.status", "UPS status", 64,
     [](const TFeedView&, const TFeedUnit& u) -> Value { return UpsStatusText(DeriveUpsCondition(*u.Record)); }},
    {"ups.alarm", "UPS alarms", static_cast<int>(kMaxAlarmValue), AlarmValue},
    {"ups.load", "Load on UPS (percent of full, highest phase)", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value {
         // The busiest phase, not the mean, is the unit's load: 40, 75 and 62 percent give "75".
         return Fixed(std::max({Meas(u).LoadPctA, Meas(u).LoadPctB, Meas(u).LoadPctC}), 0);
     }},
    {"input.phases", "Input phases", 0, [](const TFeedView&, const TFeedUnit&) -> Value { return "3"; }},
    PHASE_ROWS("input.L", "-N.voltage", "Input voltage (V)", InputVolt, 1),
    // Whole-unit values, means of the phases, for clients that show one figure per unit.
    {"input.voltage", "Input voltage (V, mean of the phases)", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value {
         return Fixed(Mean(Meas(u).InputVoltA, Meas(u).InputVoltB, Meas(u).InputVoltC), 1);
     }},
    PHASE_ROWS("input.L", ".current", "Input current (A)", InputCurr, 1),
    {"input.voltage.nominal", "Nominal input voltage (V)", 0,
     [](const TFeedView& v, const TFeedUnit& u) -> Value { return Nominal(v, u.Record->Settings.VoltLevel); }},
    {"output.phases", "Output phases", 0, [](const TFeedView&, const TFeedUnit&) -> Value { return "3"; }},
    PHASE_ROWS("output.L", "-N.voltage", "Output voltage (V)", OutputVolt, 1),
    {"output.voltage", "Output voltage (V, mean of the phases)", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value {
         return Fixed(Mean(Meas(u).OutputVoltA, Meas(u).OutputVoltB, Meas(u).OutputVoltC), 1);
     }},
    PHASE_ROWS("output.L", ".current", "Output current (A)", OutputCurr, 1),
    {"output.current", "Output current (A, mean of the phases)", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value {
         return Fixed(Mean(Meas(u).OutputCurrA, Meas(u).OutputCurrB, Meas(u).OutputCurrC), 1);
     }},
    // Apparent power of a phase: its voltage to neutral times its current.
    {"output.L1.power", "Output apparent power (VA) of L1", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value { return Fixed(Meas(u).OutputVoltA * Meas(u).OutputCurrA, 0); }},
    {"output.L2.power", "Output apparent power (VA) of L2", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value { return Fixed(Meas(u).OutputVoltB * Meas(u).OutputCurrB, 0); }},
    {"output.L3.power", "Output apparent power (VA) of L3", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value { return Fixed(Meas(u).OutputVoltC * Meas(u).OutputCurrC, 0); }},
    PHASE_ROWS("output.L", ".power.percent", "Output load (percent of full)", LoadPct, 0),
    {"output.frequency", "Output frequency (Hz)", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value { return Fixed(Meas(u).OutputFreq, 1); }},
    {"output.voltage.nominal", "Nominal output voltage (V)", 0,
     [](const TFeedView& v, const TFeedUnit& u) -> Value { return Nominal(v, u.Record->Settings.VoltLevel); }},
    {"output.frequency.nominal", "Nominal output frequency (Hz)", 0,
     [](const TFeedView& v, const TFeedUnit& u) -> Value { return Nominal(v, u.Record->Settings.FreqLevel); }},
    {"battery.voltage", "Battery voltage (V)", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value { return Fixed(Meas(u).BattVolt, 1); }},
    {"battery.current", "Battery current (A), both strings", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value { return Fixed(Meas(u).BattCurr, 1); }},
    {"battery.charge", "Battery charge (percent of full)", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value { return std::to_string(Meas(u).BattCapacity); }},
    {"battery.runtime", "Battery runtime (seconds)", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value {
         // The cast to int32_t happens before the multiply; the record's value times 60 gives the
         // seconds the row names, so 15 gives "900".
         return std::to_string(static_cast<int32_t>(Meas(u).BattBackupTime) * 60);
     }},
    // The record keeps tenths of a degree.
    {"battery.temperature", "Battery temperature (degrees C)", 0,
     [](const TFeedView&, const TFeedUnit& u) -> Value { return Fixed(Meas(u).BattTemp / 10.0, 1); }},
    {"ups.test.result", "Result of the battery test", 32,
     [](const TFeedView&, const TFeedUnit& u) -> Value {
         // The row exists only while a test runs; otherwise the unit's list leaves it out.
         if (!DeriveUpsCondition(*u.Record).BatteryTest)
             return std::nullopt;
         return "In progress";
     }},
    {"battery.charger.status", "Status of the battery charger", 16,
     [](const TFeedView&, const TFeedUnit& u) -> Value {
         return ChargerStatusText(DeriveUpsCondition(*u.Record));
     }},
});

#undef PHASE_ROWS

}  // namespace

std::span<const NutVariable> NutVariableTable()
{
    // The span views the static table, so it stays valid for the whole run.
    return kVariables;
}

const NutVariable* FindNutVariable(std::string_view name)
{
    // A linear, case-sensitive match on the exact name; the returned pointer is into the static
    // table and never needs freeing.
    for (const NutVariable& v : kVariables)
        if (name == v.Name)
            return &v;
    return nullptr;
}

std::string NutTypeText(const NutVariable& variable)
{
    // A row with StringLength 64 gives "STRING:64".
    return variable.StringLength == 0 ? "NUMBER" : "STRING:" + std::to_string(variable.StringLength);
}

std::vector<std::pair<std::string, std::string>> NutValues(const TFeedView& view, const TFeedUnit& unit)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const NutVariable& v : kVariables)
        if (Value value = v.Read(view, unit))
            out.emplace_back(v.Name, std::move(*value));
    return out;
}

}  // namespace pellor
