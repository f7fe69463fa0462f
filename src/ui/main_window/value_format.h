#pragma once
// Number formats of the live values: what the operator reads on the data page.
#include <QString>
#include <vector>

#include "protocol/device_record.h"

namespace pellor {

enum class ValueFormat {
    OneDecimal,   // fixed point, one decimal, at most 5 significant digits
    NoDecimals,   // rounded to a whole number
    Integer,      // an integer field as it is
};

QString FormatValue(double value, ValueFormat format);

// One live value of the data page: the control it goes to, its number and its unit.
struct DataPageValue
{
    const char* control;
    QString number;
    const char* unit;
};

// Every value of the data page for a record, in the order of the page.
std::vector<DataPageValue> DataPageValues(const DeviceRecord& rec);

}  // namespace pellor
