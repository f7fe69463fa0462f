// The graphical side of the main window's refresh: the voltage gauges, load bars and trend
// charts of the data and graph pages, and the mode pictures and battery pipe of the sketch
// page. Their widgets live in the hosts named after them (iAGInPutV_A ... iAGOutPutV_C,
// iLedBarA ... iLedBarC, Chart1, Chart2, mimicHost); the refresh calls these in its order.
#include <QFrame>
#include <QLayout>
#include <QTime>

#include "equipment/equipment_selection.h"
#include "protocol/device_table.h"
#include "state/user_params.h"
#include "ui/main_window/frm_main.h"
#include "ui/widgets/load_bar.h"
#include "ui/widgets/mimic_panel.h"
#include "ui/widgets/pointer_gauge.h"
#include "ui/widgets/trend_chart.h"

namespace pellor {

void TFrmMain::BuildGraphics()
{
    auto place = [this](const char* host, QWidget* widget) {
        auto* frame = findChild<QFrame*>(QString::fromLatin1(host));
        widget->setObjectName(QString::fromLatin1(host));
        frame->setObjectName(QString::fromLatin1(host) + QStringLiteral("Host"));
        frame->layout()->addWidget(widget);
        return widget;
    };
    iAGInPutV_A = static_cast<TPointerGauge*>(place("iAGInPutV_A", MakeInputVoltageGauge()));
    iAGInPutV_B = static_cast<TPointerGauge*>(place("iAGInPutV_B", MakeInputVoltageGauge()));
    iAGInPutV_C = static_cast<TPointerGauge*>(place("iAGInPutV_C", MakeInputVoltageGauge()));
    iAGOutPutV_A = static_cast<TPointerGauge*>(place("iAGOutPutV_A", MakeOutputVoltageGauge()));
    iAGOutPutV_B = static_cast<TPointerGauge*>(place("iAGOutPutV_B", MakeOutputVoltageGauge()));
    iAGOutPutV_C = static_cast<TPointerGauge*>(place("iAGOutPutV_C", MakeOutputVoltageGauge()));
    iLedBarA = static_cast<TLoadBar*>(place("iLedBarA", new TLoadBar));
    iLedBarB = static_cast<TLoadBar*>(place("iLedBarB", new TLoadBar));
    iLedBarC = static_cast<TLoadBar*>(place("iLedBarC", new TLoadBar));

    // The page sets the chart titles in headings of its own.
    Chart1 = static_cast<TTrendChart*>(place("Chart1", new TTrendChart(TTrendChart::Kind::InputVoltage)));
    Chart2 = static_cast<TTrendChart*>(place("Chart2", new TTrendChart(TTrendChart::Kind::OutputVoltage)));
    Chart1->setTitleShown(false);
    Chart2->setTitleShown(false);

    auto* mimicHost = findChild<QFrame*>(QStringLiteral("mimicHost"));
    Mimic = new TMimicPanel(stComStatus, mimicHost);
    Mimic->setObjectName(QStringLiteral("Mimic"));
    mimicHost->layout()->addWidget(Mimic);
}

void TFrmMain::RefreshInputGraphics(const DeviceRecord& rec, const QTime& now)
{
    FollowGraphUnit();
    const MeasurementBlock& m = rec.Meas;
    iAGInPutV_A->setValue(m.InputVoltA);
    iAGInPutV_B->setValue(m.InputVoltB);
    iAGInPutV_C->setValue(m.InputVoltC);
    Chart1->addPoints(m.InputVoltA, m.InputVoltB, m.InputVoltC, now);
}

void TFrmMain::RefreshOutputGraphics(const DeviceRecord& rec, const QTime& now)
{
    const MeasurementBlock& m = rec.Meas;
    iAGOutPutV_A->setValue(m.OutputVoltA);
    iAGOutPutV_B->setValue(m.OutputVoltB);
    iAGOutPutV_C->setValue(m.OutputVoltC);
    iLedBarA->setLoad(m.LoadPctA);
    iLedBarB->setLoad(m.LoadPctB);
    iLedBarC->setLoad(m.LoadPctC);
    Chart2->addPoints(m.OutputVoltA, m.OutputVoltB, m.OutputVoltC, now);
}

void TFrmMain::ShowModeAnimation(int32_t mode)
{
    // Mode 3 tells economy from bypass by the selected unit's rectifier state.
    Mimic->ShowModeAnimation(mode, DeviceAt(GetSelDevAddr()).Status.RecState1);
}

void TFrmMain::RefreshMimicAndPipe(const DeviceRecord& rec)
{
    Mimic->ShowMimicState(rec, PortInfo.Protocol, FLastMimicMode);
}

void TFrmMain::ApplyGraphicsLanguage()
{
    Chart1->applyLanguage(CurrentLanguage());
    Chart2->applyLanguage(CurrentLanguage());
    Mimic->applyLanguage(CurrentLanguage());
    ApplyHistoryLanguage();
}

}  // namespace pellor
