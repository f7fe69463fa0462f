/*
 * Runs the given work on a std::thread while the calling thread spins a local QEventLoop, checking
 * every 30 ms whether the work is done instead of waiting for a signal. The worker and the poll
 * share progress, finished and failure. The progress box appears only after 300 ms, so short work
 * shows nothing. An exception from the work is rethrown on the calling thread after join.
 */
#include "ui/data_log/background_work.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace pellor {

namespace {

constexpr int kPollMs = 30;
constexpr int kShowAfterMs = 300;
// The bar counts in thousandths: Done 250 of Total 1000 shows 250.
constexpr int kBarSteps = 1000;

} // namespace

void RunInBackground(QWidget* parent, const QString& label, const QString& cancelText,
                     DataLogProgress& progress, const std::function<void()>& work)
{
    // finished is atomic because the timer reads it while the worker writes it. failure is written
    // before finished is set and is read only after join.
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });

    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> box;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished) {
            loop.quit();
            return;
        }
        if (!box && clock.elapsed() >= kShowAfterMs) {
            box = std::make_unique<QProgressDialog>(label, cancelText, 0, kBarSteps, parent);
            box->setObjectName(QStringLiteral("prgBackgroundWork"));
            box->setWindowModality(Qt::WindowModal);
            box->setMinimumDuration(0);
            box->setAutoClose(false);
            box->setAutoReset(false);
            QObject::connect(box.get(), &QProgressDialog::canceled, [&progress] { progress.Cancel = true; });
            box->show();
        }
        if (box) {
            const int64_t total = progress.Total.load();
            // A Total of zero shows an empty bar. Multiplying before dividing keeps small
            // fractions from rounding to zero.
            box->setValue(total > 0 ? static_cast<int>(progress.Done.load() * kBarSteps / total) : 0);
        }
    });
    poll.start(kPollMs);
    // Work that is already done does not wait for the first poll.
    if (!finished)
        loop.exec();
    // The join has to come before the rethrow and before returning, because the worker captured
    // this frame's locals by reference.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace pellor
