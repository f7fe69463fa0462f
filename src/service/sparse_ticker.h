#pragma once
// A fixed-period tick that lets the process sleep through ticks known to change nothing.
//
// After each tick its owner says how many of the following ticks would only count down
// (QuietTicksAhead). The ticker then sleeps until the first tick after them and, when it wakes,
// accounts for the quiet ones first (OnSkip), in order, before running that tick (OnTick). The
// ticks stay on a fixed grid, so a tick that does something comes when it would have come with
// one wake-up per tick, and the counts come out the same.
//
// Before the event loop sleeps the ticker asks again. When something on this thread has made a
// planned-quiet tick matter (a lamp to light, the port closed, the trace console shown), the
// ticks already past are accounted for as quiet, since they came before that change, and the
// next tick runs on time. Whoever is about to change what the ticks see can call CatchUp()
// first to keep that order exact.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace pellor {

class TSparseTicker : public QObject
{
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    explicit TSparseTicker(std::chrono::milliseconds period, QObject* parent = nullptr);

    // One tick that may change something.
    std::function<void()> OnTick;
    // How many of the ticks after the one just run would change nothing; 0 when unsure.
    // Without it every tick wakes the process.
    std::function<int()> QuietTicksAhead;
    // Accounts for n ticks the plan said were quiet. Without it they run as n OnTick calls.
    std::function<void(int n)> OnSkip;

    void Start();
    void Stop();
    bool IsActive() const { return FTimer.isActive(); }
    // The planned-quiet ticks whose time has come are accounted for now.
    void CatchUp();

    // The timer that wakes the process; its interval changes with the plan.
    QTimer& Timer() { return FTimer; }

private:
    void HearTheLoop();
    void Wake();
    void Recheck();
    void Skip(int n);
    void Plan();
    int TicksPast(Clock::time_point now) const;

    const Clock::duration FPeriod;
    QTimer FTimer;
    Clock::time_point FNext{};  // when the next tick not yet accounted for was due
    int FQuiet = 0;             // of the ticks from FNext on, how many the plan calls quiet
    bool FOnGrid = false;       // FNext holds since Start()
};

} // namespace pellor
