#pragma once
// Number formats of the live values: what the operator reads on the data page.
#include <QString>
#include <cstdint>
#include <vector>

#include "protocol/device_record.h"

namespace pellor {

enum class ValueFormat {
    OneDecimal,   // fixed point, one decimal, at most 5 significant digits
    NoDecimals,   // rounded to a whole number
    Integer,      // an integer field as it is
};

QString FormatValue(double value, ValueFormat format);

// The live values of the data page, in the order of the page; each names the field it shows and
// the data page keeps one control per key.
enum class DataField : uint8_t {
    InputVoltA, InputVoltB, InputVoltC, InputCurrA, InputCurrB, InputCurrC,
    OutputVoltA, OutputVoltB, OutputVoltC, OutputCurrA, OutputCurrB, OutputCurrC,
    LoadPctA, LoadPctB, LoadPctC,
    OutputFreq, BattVoltP, BattVoltN, BattChargeCurrP, BattChargeCurrN, BattTemp, BattCapacity, BattBackupTime,
};
inline constexpr int kDataFieldCount = int(DataField::BattBackupTime) + 1;

// The object name of the control that shows a field ("stInputV_A" ... "stBattLivingTime").
const char* DataFieldControl(DataField field);

// One live value of the data page: the field it shows, its number and its unit.
struct DataPageValue
{
    DataField field;
    QString number;
    const char* unit;
};

// Every value of the data page for a record, in the order of the page.
std::vector<DataPageValue> DataPageValues(const DeviceRecord& rec);

}  // namespace pellor
