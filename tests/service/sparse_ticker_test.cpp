// The sparse tick as the event loop runs it: quiet ticks are slept through and accounted for in
// order, the ticks stay on their grid, and a change made while it sleeps is seen before the
// loop sleeps again.
#include "service/sparse_ticker.h"

#include "support/sleeping_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellor {
namespace {

using namespace std::chrono_literals;

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "sparse_ticker_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        app = new QCoreApplication(argc, argv);
    return *app;
}

// Writes what the ticker asked of it: "t" for a tick, "s<n>" for n ticks skipped, with the
// time since start in whole periods of each tick.
struct TOwner
{
    explicit TOwner(TSparseTicker& ticker) : Ticker(ticker)
    {
        ticker.OnTick = [this] {
            Calls.push_back("t");
            TickAt.push_back(clock.nsecsElapsed());
            ++Ticks;
        };
        ticker.OnSkip = [this](int n) {
            Calls.push_back("s" + std::to_string(n));
            Ticks += n;
        };
        ticker.QuietTicksAhead = [this] { return Quiet; };
        clock.start();
    }
    TSparseTicker& Ticker;
    QElapsedTimer clock;
    std::vector<std::string> Calls;
    std::vector<qint64> TickAt;
    int Ticks = 0;
    int Quiet = 0;
};

TEST(SparseTicker, SleepsThroughQuietTicksAndAccountsForThemBeforeTheNextTick)
{
    App();
    TSparseTicker ticker(20ms);
    TOwner owner(ticker);
    owner.Quiet = 4;
    ticker.Start();
    ASSERT_TRUE(test::RunSleepingUntil([&] { return owner.TickAt.size() == 3; }));
    ticker.Stop();
    EXPECT_EQ(owner.Calls, (std::vector<std::string>{"t", "s4", "t", "s4", "t"}));
    // On the grid: never before its time. The first tick comes one period after the start,
    // every later one five periods after the one before.
    EXPECT_GE(owner.TickAt[0], 20'000'000);
    EXPECT_GE(owner.TickAt[1], 120'000'000);
    EXPECT_GE(owner.TickAt[2], 220'000'000);
}

TEST(SparseTicker, WithoutAPlanEveryTickWakes)
{
    App();
    TSparseTicker ticker(10ms);
    TOwner owner(ticker);
    ticker.QuietTicksAhead = nullptr;
    ticker.OnSkip = nullptr;
    ticker.Start();
    ASSERT_TRUE(test::RunSleepingUntil([&] { return owner.Ticks == 5; }));
    ticker.Stop();
    EXPECT_EQ(owner.Calls, std::vector<std::string>(5, "t"));
}

// Something on the thread makes the next tick matter while the ticker sleeps through a long
// plan: the ticks already past are skipped, and the next one runs on time, not at the end.
TEST(SparseTicker, AChangeWhileItSleepsIsSeenBeforeTheLoopSleepsAgain)
{
    App();
    TSparseTicker ticker(20ms);
    TOwner owner(ticker);
    owner.Quiet = 1000; // twenty seconds
    ticker.Start();
    ASSERT_TRUE(test::RunSleepingUntil([&] { return owner.Ticks == 1; }));
    qint64 changedAt = 0;
    QTimer::singleShot(70, [&] {
        owner.Quiet = 0;
        changedAt = owner.clock.nsecsElapsed();
    });
    ASSERT_TRUE(test::RunSleepingUntil([&] { return owner.TickAt.size() == 2; })) << "slept through the change";
    ticker.Stop();
    ASSERT_EQ(owner.Calls.size(), 3u);
    EXPECT_EQ(owner.Calls[0], "t");
    // Three grid times at least (40, 60 and 80 ms) passed before the change: skipped, not run.
    EXPECT_EQ(owner.Calls[1].front(), 's');
    EXPECT_GE(std::stoi(owner.Calls[1].substr(1)), 3);
    EXPECT_GT(owner.TickAt[1], changedAt);
    EXPECT_LE(owner.Ticks, owner.TickAt[1] / 20'000'000) << "no tick before its time";
}

// The owner is about to change what the ticks see: the quiet ticks already due are accounted
// for first, as they came before the change.
TEST(SparseTicker, CatchUpAccountsForTheQuietTicksAlreadyDueOnly)
{
    App();
    TSparseTicker ticker(20ms);
    TOwner owner(ticker);
    owner.Quiet = 1000;
    ticker.Start();
    ASSERT_TRUE(test::RunSleepingUntil([&] { return owner.Ticks == 1; }));
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 90)
        App().processEvents(QEventLoop::AllEvents, 10);
    ticker.CatchUp();
    const qint64 periods = owner.clock.nsecsElapsed() / 20'000'000;
    EXPECT_EQ(owner.Calls.size(), 2u);
    EXPECT_GE(owner.Ticks, 5) << "ticks at 20 ms and at 40 to 100 ms";
    EXPECT_LE(owner.Ticks, periods) << "none before its time";
    EXPECT_TRUE(ticker.IsActive()) << "the plan goes on";
    ticker.CatchUp();
    EXPECT_EQ(owner.Calls.size(), 2u) << "nothing more is due";
    ticker.Stop();
    ticker.CatchUp();
    EXPECT_EQ(owner.Calls.size(), 2u) << "a stopped ticker accounts for nothing";
}

// Tests and tools may start the timer itself, as a plain timer: each wake-up is a tick.
TEST(SparseTicker, ATimerStartedFromOutsideTicksOnItsFirstWake)
{
    App();
    TSparseTicker ticker(15ms);
    TOwner owner(ticker);
    owner.Quiet = 2;
    ticker.Timer().start();
    ASSERT_TRUE(test::RunSleepingUntil([&] { return owner.TickAt.size() == 2; }));
    ticker.Stop();
    EXPECT_EQ(owner.Calls, (std::vector<std::string>{"t", "s2", "t"}));
}

} // namespace
} // namespace pellor
