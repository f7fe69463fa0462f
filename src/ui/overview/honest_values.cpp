/*
 * Blanks a unit's shown values: every number on the data page becomes the no-value text, and a
 * copy of the record gets its measured fields set to NaN.
 */
#include "ui/overview/honest_values.h"

#include <limits>

#include "ui/overview/overview_row.h"

namespace pellor {

void BlankDataPageValues(std::vector<DataPageValue>& values)
{
    for (DataPageValue& v : values)
        v.number = NoValueText();
}

DeviceRecord WithoutMeasurements(const DeviceRecord& rec)
{
    // The given record is left untouched; in the copy only these twenty measurement fields change,
    // and everything else is kept.
    DeviceRecord copy = rec;
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    MeasurementBlock& m = copy.Meas;
    for (double* v : {&m.InputVoltA, &m.InputVoltB, &m.InputVoltC, &m.InputCurrA, &m.InputCurrB, &m.InputCurrC,
                      &m.OutputVoltA, &m.OutputVoltB, &m.OutputVoltC, &m.OutputCurrA, &m.OutputCurrB,
                      &m.OutputCurrC, &m.LoadPctA, &m.LoadPctB, &m.LoadPctC, &m.OutputFreq, &m.BattVolt,
                      &m.BattTemp, &m.BattCurr, &m.BattChargeCurr})
        *v = kNone;
    return copy;
}

}  // namespace pellor
