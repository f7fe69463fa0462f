#include "service/sparse_ticker.h"

#include <QAbstractEventDispatcher>

#include <algorithm>

namespace pellor {

TSparseTicker::TSparseTicker(std::chrono::milliseconds period, QObject* parent)
    : QObject(parent), FPeriod(period), FTimer(this)
{
    // A coarse timer may fire a twentieth of its interval early or late; over a sleep of a
    // dozen ticks that would move the tick that sends a request.
    FTimer.setTimerType(Qt::PreciseTimer);
    FTimer.setSingleShot(true);
    FTimer.setInterval(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(FPeriod).count()));
    connect(&FTimer, &QTimer::timeout, this, &TSparseTicker::Wake);
    HearTheLoop();
}

void TSparseTicker::HearTheLoop()
{
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TSparseTicker::Recheck,
                Qt::UniqueConnection);
}

void TSparseTicker::Start()
{
    // A ticker made before the event loop existed hears it from here on.
    HearTheLoop();
    FNext = Clock::now() + FPeriod;
    FQuiet = 0;
    FOnGrid = true;
    FTimer.start(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(FPeriod).count()));
}

void TSparseTicker::Stop()
{
    FTimer.stop();
    FOnGrid = false;
    FQuiet = 0;
}

void TSparseTicker::CatchUp()
{
    if (!FTimer.isActive() || !FOnGrid)
        return;
    Skip(std::min(TicksPast(Clock::now()), FQuiet));
}

void TSparseTicker::Wake()
{
    const Clock::time_point now = Clock::now();
    if (!FOnGrid) {
        // Started from outside Start(): this wake-up is the tick.
        FNext = now;
        FQuiet = 0;
        FOnGrid = true;
    }
    Skip(std::min(TicksPast(now), FQuiet));
    if (FQuiet > 0) {
        Plan();
        return;
    }
    // Held up for longer than a tick (a suspended machine, a long handler): like Qt's own
    // repeating timers, run one tick now and do not make up the others.
    if (now - FNext >= FPeriod)
        FNext = now;
    FNext += FPeriod;
    if (OnTick)
        OnTick();
    FQuiet = QuietTicksAhead ? std::max(0, QuietTicksAhead()) : 0;
    Plan();
}

void TSparseTicker::Recheck()
{
    if (!FTimer.isActive() || !FOnGrid || FQuiet == 0 || !QuietTicksAhead)
        return;
    if (QuietTicksAhead() >= FQuiet)
        return;
    CatchUp();
    FQuiet = std::max(0, std::min(FQuiet, QuietTicksAhead()));
    Plan();
}

void TSparseTicker::Skip(int n)
{
    if (n <= 0)
        return;
    FNext += n * FPeriod;
    FQuiet -= n;
    if (OnSkip) {
        OnSkip(n);
        return;
    }
    for (int i = 0; i < n; ++i)
        if (OnTick)
            OnTick();
}

void TSparseTicker::Plan()
{
    const Clock::time_point due = FNext + FQuiet * FPeriod;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    FTimer.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
}

int TSparseTicker::TicksPast(Clock::time_point now) const
{
    if (now < FNext)
        return 0;
    return static_cast<int>((now - FNext) / FPeriod) + 1;
}

} // namespace pellor
