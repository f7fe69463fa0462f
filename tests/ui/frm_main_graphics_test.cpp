/*
 * Checks how a full refresh drives the selected unit's data page: the pointer gauges, load bars,
 * trend charts and mimic panel. Online() fills DeviceTable[1], the record of the unit at address 1
 * that is selected at start, with a known online state. Each test then calls FullRefresh() and
 * reads the widgets by object name. Two cases vary this: the link failing after one good refresh,
 * and protocol 1, whose layout is applied first.
 */
#include <QLabel>

#include "main_window_fixture.h"
#include "ui/main_window/value_panel.h"
#include "ui/widgets/load_bar.h"
#include "ui/widgets/mimic_panel.h"
#include "ui/widgets/pointer_gauge.h"
#include "ui/widgets/trend_chart.h"

namespace pellor::testing {
namespace {

// Fills only the fields these tests read. InputVoltB is put above the gauge scale and LoadPctB
// above 100 on purpose, to check how out-of-range values are shown.
void Online(DeviceRecord& rec)
{
    rec.LinkState = kLinkOk;
    rec.Mode = 4;
    rec.Status.RecState1 = 0x1200;
    rec.Meas.InputVoltA = 229.6;
    rec.Meas.InputVoltB = 312.0;  // above the scale
    rec.Meas.OutputVoltC = 220.4;
    rec.Meas.LoadPctB = 101;
    rec.Meas.BattCurr = 50.9;
}

TEST_F(MainWindowTest, FullRefreshDrivesGaugesBarsChartsAndTheMimic)
{
    Online(DeviceTable[1]);
    FullRefresh();
    EXPECT_EQ(Control<TPointerGauge>("iAGInPutV_A")->value(), 229.6);
    // 312 V lies above the gauge scale, so the pointer stops at the end angle of the scale instead
    // of turning past it.
    EXPECT_DOUBLE_EQ(Control<TPointerGauge>("iAGInPutV_B")->pointerAngle(), 10) << "pinned to the end of the scale";
    EXPECT_EQ(Control<TPointerGauge>("iAGOutPutV_C")->value(), 220.4);
    EXPECT_EQ(Control<TLoadBar>("iLedBarB")->load(), 101);
    EXPECT_EQ(Control<TTrendChart>("Chart1")->pointCount(0), 1);
    // pointCount takes a series index; this checks series 2 of the second chart.
    EXPECT_EQ(Control<TTrendChart>("Chart2")->pointCount(2), 1);
    EXPECT_EQ(Control<TMimicPanel>("Mimic")->statusText(), QStringLiteral("Online"));
    EXPECT_EQ(Control<TMimicPanel>("Mimic")->diagram()->picture(), MimicPicture::Online);
    EXPECT_EQ(window->LastMimicMode(), 4);
    const PipeFlow pipe = Control<TMimicPanel>("Mimic")->diagram()->pipe();
    EXPECT_TRUE(pipe.Visible);
    EXPECT_TRUE(pipe.On);
    EXPECT_FALSE(pipe.Reversed);
    // The expected interval is written as 500 − 4 × 50, which is 300 ms for mode 4.
    EXPECT_EQ(pipe.IntervalMs, 500 - 4 * 50);

    // The first refresh added one point, so a second refresh makes two points in series 0.
    FullRefresh();
    EXPECT_EQ(Control<TTrendChart>("Chart1")->pointCount(0), 2) << "one point per full refresh";
}

// The record stays in kLinkError for both later refreshes, yet only the first of them shows the
// loss. The next refresh shows the record's mode 4 again.
TEST_F(MainWindowTest, UnitInCommunicationErrorShowsLostOnceThenItsModeAgain)
{
    Online(DeviceTable[1]);
    FullRefresh();
    DeviceTable[1].LinkState = kLinkError;
    FullRefresh();
    EXPECT_TRUE(Control<QLabel>("stComStatus")->text().contains(QStringLiteral("Communication lost")));
    EXPECT_EQ(Control<TMimicPanel>("Mimic")->diagram()->picture(), MimicPicture::Standby);
    EXPECT_FALSE(Control<TMimicPanel>("Mimic")->diagram()->pipe().Visible);
    FullRefresh();
    EXPECT_EQ(Control<TMimicPanel>("Mimic")->statusText(), QStringLiteral("Online"));
    EXPECT_EQ(Control<TMimicPanel>("Mimic")->diagram()->picture(), MimicPicture::Online);
}

TEST_F(MainWindowTest, ZiruvoProtocolNeverShowsThePipe)
{
    // The layout follows Protocol only when ApplyProtocolLayout() runs, so it is called before the
    // refresh.
    PortInfo.Protocol = 1;
    window->ApplyProtocolLayout();
    Online(DeviceTable[1]);
    FullRefresh();
    EXPECT_FALSE(Control<TMimicPanel>("Mimic")->diagram()->pipe().Visible);
    EXPECT_FALSE(ValuePanel(QStringLiteral("stBattCapa"))->isVisibleTo(window.get()));
}

}  // namespace
}  // namespace pellor::testing
