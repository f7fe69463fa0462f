// The main window's timer as it runs for real: one wake-up per work tick, and a hidden
// diagnostic label that stays hidden without the tool bar being laid out again.
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

#include "main_window_fixture.h"
#include "widget_test_app.h"

namespace pellor::testing {
namespace {

class TCountingPort : public TFakePort
{
public:
    int32_t* DebugVars() override { return vars.data(); }
    std::array<int32_t, 20> vars{};
};

TEST_F(MainWindowTest, TheTimerWakesOncePerWorkTickAndCountsItsElevenTicks)
{
    TCountingPort counting;
    window->SetPortAccess(&counting);
    TxLedTicks = 3;
    Control<QTimer>("Timer1")->start();
    ASSERT_TRUE(test::ProcessUntil([&] { return counting.vars[10] != 0; }));
    Control<QTimer>("Timer1")->stop();
    EXPECT_EQ(counting.vars[10], 11) << "the first wake-up stands for eleven 10 ms ticks";
    EXPECT_EQ(counting.vars[0], 10) << "the diagnostics still show the 10 ms tick";
    EXPECT_EQ(TxLedTicks, 2) << "and it ran exactly one work tick";
    EXPECT_EQ(Control<QTimer>("Timer1")->interval(), 110);
    TxLedTicks = 0;
    window->SetPortAccess(&port);
}

TEST_F(MainWindowTest, AHiddenDiagnosticLabelDoesNotRelayOutTheToolBar)
{
    struct Counter : QObject
    {
        int events = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::LayoutRequest)
                ++events;
            return false;
        }
    } counter;
    CommDebug.DebugShow = false;
    window->show();
    Ticks(66);
    QApplication::processEvents();
    auto* label = window->findChild<QLabel*>(QStringLiteral("lblDevID"));
    ASSERT_NE(label, nullptr);
    label->installEventFilter(&counter);
    label->parentWidget()->installEventFilter(&counter);
    for (int round = 0; round < 6; ++round) {
        Ticks(11);
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.events, 0);
    EXPECT_FALSE(label->isVisible());
}

}  // namespace
}  // namespace pellor::testing
