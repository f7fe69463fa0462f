#pragma once
// Answers the modal windows that a click opens, one step per window as it comes up. A step
// runs when a modal window other than the one the last step handled is active; it should
// defer its clicks (Later), so that a window they open runs its loop outside this timer.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace pellor::test {

class TModalScript
{
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit TModalScript(std::vector<Step> steps) : FSteps(std::move(steps))
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start();
    }

    std::size_t StepsRun() const { return FNext; }
    bool Done() const { return FNext == FSteps.size(); }

    // Runs a call once the current step has returned.
    static void Later(std::function<void()> call) { QTimer::singleShot(0, std::move(call)); }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || modal == FLast.data() || Done())
            return;
        FLast = modal;
        FSteps[FNext++](modal);
    }

    std::vector<Step> FSteps;
    std::size_t FNext = 0;
    QPointer<QWidget> FLast;
    QTimer FTimer;
};

// Runs the event loop until done() holds or the time is up; returns done().
inline bool ProcessUntil(const std::function<bool()>& done, int limitMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace pellor::test
