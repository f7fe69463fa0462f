// The main window's timer as it runs for real: at most one wake-up per work tick, none for work
// ticks that would change nothing, the same counts and lamp countdowns, and a hidden diagnostic
// label that stays hidden without the tool bar being laid out again.
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

#include "main_window_fixture.h"
#include "support/sleeping_loop.h"
#include "ui/main_window/lamp.h"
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

TEST_F(MainWindowTest, BetweenFullRefreshesTheTimerSleepsThroughIdleWorkTicksAndCountsThem)
{
    TCountingPort counting;
    window->SetPortAccess(&counting);
    int wakes = 0;
    QTimer* timer = Control<QTimer>("Timer1");
    QObject::connect(timer, &QTimer::timeout, [&] { ++wakes; });
    timer->start();
    ASSERT_TRUE(test::RunSleepingUntil([&] { return counting.vars[16] == 2; }));
    timer->stop();
    EXPECT_EQ(counting.vars[10], 132) << "every 10 ms tick counted, and the second full refresh on the 132nd";
    EXPECT_EQ(wakes, 3) << "the first work tick and the two full refreshes";
    window->SetPortAccess(&port);
}

// The engine lights a lamp while the timer sleeps: it lights at the next work tick, not at the
// next full refresh, and stays lit for three work ticks, as with a wake-up every work tick.
TEST_F(MainWindowTest, ALampLitWhileTheTimerSleepsLightsAtTheNextWorkTickForThreeWorkTicks)
{
    TCountingPort counting;
    window->SetPortAccess(&counting);
    auto* lamp = Control<TLamp>("iLedTx");
    Control<QTimer>("Timer1")->start();
    ASSERT_TRUE(test::RunSleepingUntil([&] { return counting.vars[16] == 1; }));
    QTimer::singleShot(170, [] { TxLedTicks = 3; });
    ASSERT_TRUE(test::RunSleepingUntil([&] { return lamp->IsLit(); }));
    const int32_t litAt = counting.vars[10];
    const int32_t refreshes = counting.vars[16];
    ASSERT_TRUE(test::RunSleepingUntil([&] { return !lamp->IsLit(); }));
    const int32_t darkAt = counting.vars[10];
    Control<QTimer>("Timer1")->stop();
    EXPECT_EQ(refreshes, 1) << "lit before the next full refresh";
    EXPECT_EQ(litAt % 11, 0) << "on a work tick";
    EXPECT_GT(litAt, 66);
    EXPECT_EQ(darkAt - litAt, 33) << "lit for three work ticks";
    window->SetPortAccess(&port);
}

// What the timer's plan must notice: each of these makes the next work tick change something,
// and a settled window has work ticks to sleep through.
TEST_F(MainWindowTest, EveryChangeTheWorkTickShowsEndsTheIdleWorkTicks)
{
    const auto label = [&](const char* name) { return Control<QLabel>(name); };
    QString line; // the port's status line before the change
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {"the engine sent a frame", [] { TxLedTicks = 3; }, [&] { return Control<TLamp>("iLedTx")->IsLit(); }},
        {"a reply came", [] { RxLedTicks = 1; }, [&] { return Control<TLamp>("iLedRx")->IsLit(); }},
        {"the port closed", [&] { port.open = false; }, [&] { return label("StatusPanel1")->text() != line; }},
        {"another port name", [] { PortInfo.ComName = "COM9"; }, [&] { return label("StatusPanel1")->text().contains("COM9"); }},
        {"the status line written over", [&] { label("StatusPanel1")->setText("x"); },
         [&] { return label("StatusPanel1")->text() != "x"; }},
        {"another protocol", [] { PortInfo.Protocol = 0; }, [&] { return !Control<QAction>("mni101")->isVisible(); }},
        {"diagnostics shown", [] { CommDebug.DebugShow = true; }, [&] { return !label("lblDevID")->isHidden(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        SetUp();
        port.open = true;
        Ticks(66);
        ASSERT_EQ(window->IdleWorkTicksAhead(), 5);
        line = label("StatusPanel1")->text();
        Ticks(11);
        ASSERT_EQ(window->IdleWorkTicksAhead(), 4);
        ASSERT_EQ(label("StatusPanel1")->text(), line) << "an idle work tick changes nothing";
        c.change();
        EXPECT_EQ(window->IdleWorkTicksAhead(), 0);
        Ticks(11);
        EXPECT_TRUE(c.shown());
    }
    // A lamp lit with nothing left to count still goes dark at the next work tick.
    TxLedTicks = 1;
    Ticks(11);
    ASSERT_TRUE(Control<TLamp>("iLedTx")->IsLit());
    EXPECT_EQ(window->IdleWorkTicksAhead(), 0);
}

}  // namespace
}  // namespace pellor::testing
