/*
 * Checks the text FormatValue gives single numbers in each ValueFormat. It also checks
 * DataPageValues, which turns one DeviceRecord into the data page's numbers and units. The second
 * test fills only some fields and expects every control to be listed, the unset ones as zero, each
 * with its unit.
 */
#include "ui/main_window/value_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace pellor {
namespace {

// One formatting row: the input value, the format, and the exact Latin-1 text expected.
struct FormatCase
{
    double value;
    ValueFormat format;
    const char* expected;
};

TEST(ValueFormat, NumbersReadAsTheOperatorExpects)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NoDecimals and Integer print no decimal point. 1234.56 keeps one decimal, while 123456
    // switches to E notation with four mantissa decimals. NaN and the infinities print as
    // upper-case words, and negative infinity keeps its sign.
    const FormatCase cases[] = {
        {229.6, ValueFormat::OneDecimal, "229.6"},
        {0.0, ValueFormat::OneDecimal, "0.0"},
        {50.0, ValueFormat::OneDecimal, "50.0"},
        {1234.56, ValueFormat::OneDecimal, "1234.6"},
        // Five significant digits: the decimal of a five-digit value is always 0.
        {12345.67, ValueFormat::OneDecimal, "12346.0"},
        {123456.0, ValueFormat::OneDecimal, "1.2346E+05"},
        {0.25, ValueFormat::OneDecimal, "0.3"},     // halves round away from zero
        {-0.25, ValueFormat::OneDecimal, "-0.3"},
        {-0.04, ValueFormat::OneDecimal, "0.0"},    // never "-0.0"
        {44.5, ValueFormat::NoDecimals, "45"},
        {44.4, ValueFormat::NoDecimals, "44"},
        {150.0, ValueFormat::NoDecimals, "150"},
        {std::nan(""), ValueFormat::OneDecimal, "NAN"},
        {inf, ValueFormat::OneDecimal, "INF"},
        {-inf, ValueFormat::NoDecimals, "-INF"},
        {38.0, ValueFormat::Integer, "38"},
    };
    // On failure, the message prints the value that gave the wrong text.
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatValue(c.value, c.format), QString::fromLatin1(c.expected)) << "value " << c.value;
}

TEST(ValueFormat, DataPageShowsEveryControlWithItsUnit)
{
    DeviceRecord rec;
    MeasurementBlock& m = rec.Meas;
    m.InputVoltA = 229.64;
    m.InputVoltB = 231.0;
    m.InputVoltC = 0.05;
    m.InputCurrA = 41.25;
    m.OutputVoltA = 220.0;
    m.OutputCurrC = 37.94;
    m.LoadPctA = 44.5;
    m.LoadPctB = 101.2;
    m.OutputFreq = 49.96;
    rec.BattVoltP = 272.4;
    rec.BattVoltN = 271.96;
    rec.BattChargeCurrP = 1.2;
    rec.BattChargeCurrN = 0.0;
    m.BattTemp = 255;   // tenths of a degree: 25.5 shows as 26
    m.BattCapacity = 100;
    m.BattBackupTime = 38;

    // Keyed by control name, so the order DataPageValues returns does not matter. A repeated
    // control would overwrite its entry and make the size check fail.
    std::map<std::string, std::pair<QString, QString>> shown;
    for (const DataPageValue& v : DataPageValues(rec))
        shown[DataFieldControl(v.field)] = {v.number, QString::fromUtf8(v.unit)};

    // Worked numbers: 0.05 V shows as "0.1", 41.25 A as "41.3" and 271.96 V as "272.0". 49.96 Hz
    // shows as "50.0", and load percent drops decimals, so 44.5 shows as "45". Fields left unset
    // show as zeros.
    const std::map<std::string, std::pair<const char*, const char*>> expected = {
        {"stInputV_A", {"229.6", "V"}},      {"stInputV_B", {"231.0", "V"}},     {"stInputV_C", {"0.1", "V"}},
        {"stInputI_A", {"41.3", "A"}},       {"stInputI_B", {"0.0", "A"}},       {"stInputI_C", {"0.0", "A"}},
        {"stOutputV_A", {"220.0", "V"}},     {"stOutputV_B", {"0.0", "V"}},      {"stOutputV_C", {"0.0", "V"}},
        {"stOutputI_A", {"0.0", "A"}},       {"stOutputI_B", {"0.0", "A"}},      {"stOutputI_C", {"37.9", "A"}},
        {"stLoadPer_A", {"45", "%"}},        {"stLoadPer_B", {"101", "%"}},      {"stLoadPer_C", {"0", "%"}},
        {"stOutputFreq", {"50.0", "Hz"}},    {"stDCInputVP", {"272.4", "V"}},    {"stDCInputVN", {"272.0", "V"}},
        {"stBattChageCP", {"1.2", "A"}},     {"stBattChageCN", {"0.0", "A"}},    {"stBattTemp", {"26", "℃"}},
        {"stBattCapa", {"100", "%"}},        {"stBattLivingTime", {"38", "Minute"}},
    };
    // Checking the size first makes a missing or extra control fail before the per-control checks.
    ASSERT_EQ(shown.size(), expected.size());
    for (const auto& [control, text] : expected) {
        // The ASSERT ends the test here, so the shown[control] lookups below never insert an empty
        // entry for a missing control.
        ASSERT_TRUE(shown.count(control)) << control;
        EXPECT_EQ(shown[control].first, QString::fromLatin1(text.first)) << control;
        EXPECT_EQ(shown[control].second, QString::fromUtf8(text.second)) << control;
    }
}

}  // namespace
}  // namespace pellor
