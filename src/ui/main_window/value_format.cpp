/*
 * Turns measured doubles into the strings of the data page. Non-finite values print as NAN, INF or
 * -INF; the others are first cut to five significant digits and then printed with the fixed number
 * of decimals of their format, while Integer truncates. DataFieldControl maps each DataField to
 * its control's object name through an array in enum order. DataPageValues builds every field of a
 * record in page order, with the number and its unit.
 */
#include "ui/main_window/value_format.h"

#include <cmath>

namespace pellor {

namespace {

QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Rounds half away from zero to `decimals` places after first cutting the value to five
// significant digits, the way the values have always been shown.
QString FixedFiveSignificant(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    // Example: 123456.7 prints as "1.2346E+05", five significant digits in scientific form.
    if (magnitude >= 1e5) {
        // More whole digits than the precision holds: scientific, five significant digits.
        return QString::number(value, 'E', 4);
    }
    // Example with one decimal: 1234.56 has 4 whole digits, places = min(1, 1) = 1, giving
    // "1234.6"; 12345.67 has 5, places = 0, so it rounds to 12346 and prints "12346.0". Magnitudes
    // below 1 count as one whole digit, and below 1e5 places never drops under 0.
    int wholeDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const int places = std::min(decimals, 5 - wholeDigits);
    const double scale = std::pow(10.0, places);
    // std::round rounds halves away from zero, so 2.25 with one place becomes 2.3.
    double rounded = std::round(value * scale) / scale;
    // -0.0 compares equal to 0, so a value such as -0.04 with one decimal becomes a positive zero
    // and prints "0.0".
    if (rounded == 0)
        rounded = 0;   // no "-0.0"
    return QString::number(rounded, 'f', decimals);
}

}  // namespace

QString FormatValue(double value, ValueFormat format)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    switch (format) {
    case ValueFormat::OneDecimal:
        return FixedFiveSignificant(value, 1);
    case ValueFormat::NoDecimals:
        return FixedFiveSignificant(value, 0);
    case ValueFormat::Integer:
        // The cast truncates toward zero: 2.9 prints "2" and -2.9 prints "-2".
        return QString::number(static_cast<long long>(value));
    }
    return {};
}

const char* DataFieldControl(DataField field)
{
    // Indexed by int(field), so the names must stay in the order of the DataField enum.
    static constexpr const char* kControls[kDataFieldCount] = {
        "stInputV_A",
        "stInputV_B",
        "stInputV_C",
        "stInputI_A",
        "stInputI_B",
        "stInputI_C",
        "stOutputV_A",
        "stOutputV_B",
        "stOutputV_C",
        "stOutputI_A",
        "stOutputI_B",
        "stOutputI_C",
        "stLoadPer_A",
        "stLoadPer_B",
        "stLoadPer_C",
        "stOutputFreq",
        "stDCInputVP",
        "stDCInputVN",
        "stBattChageCP",
        "stBattChageCN",
        "stBattTemp",
        "stBattCapa",
        "stBattLivingTime",
    };
    return kControls[int(field)];
}

std::vector<DataPageValue> DataPageValues(const DeviceRecord& rec)
{
    // Battery voltages and charge currents come from the record itself, every other value from its
    // measurement block.
    const MeasurementBlock& m = rec.Meas;
    auto one = [](double v) { return FormatValue(v, ValueFormat::OneDecimal); };
    auto none = [](double v) { return FormatValue(v, ValueFormat::NoDecimals); };
    auto integer = [](long long v) { return QString::number(v); };
    // Battery temperature is divided by ten before rounding to a whole number: 253 becomes 25.3
    // and prints "25"; capacity and backup time are printed as the integers they are.
    return {
        {DataField::InputVoltA, one(m.InputVoltA), "V"},
        {DataField::InputVoltB, one(m.InputVoltB), "V"},
        {DataField::InputVoltC, one(m.InputVoltC), "V"},
        {DataField::InputCurrA, one(m.InputCurrA), "A"},
        {DataField::InputCurrB, one(m.InputCurrB), "A"},
        {DataField::InputCurrC, one(m.InputCurrC), "A"},
        {DataField::OutputVoltA, one(m.OutputVoltA), "V"},
        {DataField::OutputVoltB, one(m.OutputVoltB), "V"},
        {DataField::OutputVoltC, one(m.OutputVoltC), "V"},
        {DataField::OutputCurrA, one(m.OutputCurrA), "A"},
        {DataField::OutputCurrB, one(m.OutputCurrB), "A"},
        {DataField::OutputCurrC, one(m.OutputCurrC), "A"},
        {DataField::LoadPctA, none(m.LoadPctA), "%"},
        {DataField::LoadPctB, none(m.LoadPctB), "%"},
        {DataField::LoadPctC, none(m.LoadPctC), "%"},
        {DataField::OutputFreq, one(m.OutputFreq), "Hz"},
        {DataField::BattVoltP, one(rec.BattVoltP), "V"},
        {DataField::BattVoltN, one(rec.BattVoltN), "V"},
        {DataField::BattChargeCurrP, one(rec.BattChargeCurrP), "A"},
        {DataField::BattChargeCurrN, one(rec.BattChargeCurrN), "A"},
        {DataField::BattTemp, none(m.BattTemp / 10.0), "℃"},
        {DataField::BattCapacity, integer(m.BattCapacity), "%"},
        {DataField::BattBackupTime, integer(m.BattBackupTime), "Minute"},
    };
}

}  // namespace pellor
