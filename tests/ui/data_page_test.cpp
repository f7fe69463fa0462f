// The data page puts every value into the control kept for its field: a value routed to the
// wrong panel reads as another phase's or another quantity's, which nobody would notice.
#include "ui/main_window/data_page.h"

#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

#include "ui/main_window/value_format.h"
#include "ui/overview/overview_row.h"
#include "widget_test_app.h"

namespace pellor {
namespace {

// Every field a value of its own, so a value shown under another field's control is seen.
DeviceRecord RecordWithDistinctValues()
{
    DeviceRecord rec;
    MeasurementBlock& m = rec.Meas;
    double* fields[] = {&m.InputVoltA,  &m.InputVoltB,  &m.InputVoltC,  &m.InputCurrA,    &m.InputCurrB,
                        &m.InputCurrC,  &m.OutputVoltA, &m.OutputVoltB, &m.OutputVoltC,   &m.OutputCurrA,
                        &m.OutputCurrB, &m.OutputCurrC, &m.LoadPctA,    &m.LoadPctB,      &m.LoadPctC,
                        &m.OutputFreq,  &rec.BattVoltP, &rec.BattVoltN, &rec.BattChargeCurrP, &rec.BattChargeCurrN};
    double value = 101.1;
    for (double* f : fields) {
        *f = value;
        value += 11.1;
    }
    m.BattTemp = 3456;   // tenths: 346
    m.BattCapacity = 77;
    m.BattBackupTime = 4321;
    return rec;
}

TEST(DataPage, EveryValueReachesTheControlOfItsField)
{
    test::EnsureQtApp();
    const DeviceRecord rec = RecordWithDistinctValues();
    const std::vector<DataPageValue> values = DataPageValues(rec);
    ASSERT_EQ(values.size(), size_t(kDataFieldCount));
    QSet<QString> numbers;
    for (const DataPageValue& v : values)
        numbers.insert(v.number);
    ASSERT_EQ(numbers.size(), kDataFieldCount) << "the fixture gives two fields the same text";

    for (const bool current : {true, false}) {
        TDataPage page;
        page.Show(rec, current);
        QSet<QString> controls;
        for (const DataPageValue& v : values) {
            const QString control = QString::fromLatin1(DataFieldControl(v.field));
            controls.insert(control);
            const auto* label = page.findChild<QLabel*>(control);
            ASSERT_NE(label, nullptr) << control.toStdString();
            const bool load = v.field == DataField::LoadPctA || v.field == DataField::LoadPctB ||
                              v.field == DataField::LoadPctC;
            const QString expected = !current ? NoValueText() : load ? v.number + QStringLiteral(" %") : v.number;
            EXPECT_EQ(label->text(), expected) << control.toStdString() << (current ? "" : " without current values");
        }
        EXPECT_EQ(controls.size(), kDataFieldCount) << "two fields share a control";
    }
}

}  // namespace
}  // namespace pellor
