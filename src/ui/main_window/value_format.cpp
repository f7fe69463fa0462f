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
    if (magnitude >= 1e5) {
        // More whole digits than the precision holds: scientific, five significant digits.
        return QString::number(value, 'E', 4);
    }
    int wholeDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const int places = std::min(decimals, 5 - wholeDigits);
    const double scale = std::pow(10.0, places);
    double rounded = std::round(value * scale) / scale;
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
        return QString::number(static_cast<long long>(value));
    }
    return {};
}

std::vector<DataPageValue> DataPageValues(const DeviceRecord& rec)
{
    const MeasurementBlock& m = rec.Meas;
    auto one = [](double v) { return FormatValue(v, ValueFormat::OneDecimal); };
    auto none = [](double v) { return FormatValue(v, ValueFormat::NoDecimals); };
    auto integer = [](long long v) { return QString::number(v); };
    return {
        {"stInputV_A", one(m.InputVoltA), "V"},
        {"stInputV_B", one(m.InputVoltB), "V"},
        {"stInputV_C", one(m.InputVoltC), "V"},
        {"stInputI_A", one(m.InputCurrA), "A"},
        {"stInputI_B", one(m.InputCurrB), "A"},
        {"stInputI_C", one(m.InputCurrC), "A"},
        {"stOutputV_A", one(m.OutputVoltA), "V"},
        {"stOutputV_B", one(m.OutputVoltB), "V"},
        {"stOutputV_C", one(m.OutputVoltC), "V"},
        {"stOutputI_A", one(m.OutputCurrA), "A"},
        {"stOutputI_B", one(m.OutputCurrB), "A"},
        {"stOutputI_C", one(m.OutputCurrC), "A"},
        {"stLoadPer_A", none(m.LoadPctA), "%"},
        {"stLoadPer_B", none(m.LoadPctB), "%"},
        {"stLoadPer_C", none(m.LoadPctC), "%"},
        {"stOutputFreq", one(m.OutputFreq), "Hz"},
        {"stDCInputVP", one(rec.BattVoltP), "V"},
        {"stDCInputVN", one(rec.BattVoltN), "V"},
        {"stBattChageCP", one(rec.BattChargeCurrP), "A"},
        {"stBattChageCN", one(rec.BattChargeCurrN), "A"},
        {"stBattTemp", none(m.BattTemp / 10.0), "℃"},
        {"stBattCapa", integer(m.BattCapacity), "%"},
        {"stBattLivingTime", integer(m.BattBackupTime), "Minute"},
    };
}

}  // namespace pellor
