/*
 * Tests the application shell. Each stop signal must reach the watcher's Terminated signal through
 * the main thread's event loop, and the default handler must return once the watcher is gone. A
 * second start must find the running instance by its window title and bring the window forward,
 * without the loop stalling on a client that never speaks. CloseModalBoxes must end nested modal
 * loops, and a title nobody holds must get no answer.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "main_window_fixture.h"
#include "platform/single_instance.h"
#include "service/termination_signals.h"
#include "support/instance_socket.h"
#include "ui/app_shell/instance_activation.h"
#include "ui/app_shell/termination_stop.h"

namespace pellor::testing {
namespace {

TEST(TerminationSignals, EachStopSignalArrivesOnTheMainThread)
{
    App();
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        // A fresh watcher for each signal, so each signal is installed and removed on its own.
        TTerminationSignals watcher;
        int received = 0;
        QObject::connect(&watcher, &TTerminationSignals::Terminated, [&](int s) { received = s; });
        ASSERT_EQ(::raise(signalNumber), 0);
        // Allows up to 1000 turns of the loop, since the report is delivered through the event
        // loop and not inside raise.
        for (int i = 0; i < 1000 && received == 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        EXPECT_EQ(received, signalNumber);
    }
}

TEST(TerminationSignals, SignalsAfterTheWatcherEndsGetTheirDefaultAgain)
{
    App();
    { TTerminationSignals watcher; }
    struct sigaction current = {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

// Another start asks from its own thread while this one runs the window's loop; true when it
// was answered. longestTurnMs: the longest the loop spent in one turn meanwhile.
bool AskFromAnotherStart(const std::string& title, qint64* longestTurnMs = nullptr)
{
    std::atomic<bool> done = false;
    bool answered = false;
    // ActivateRunningInstance blocks, so it runs on its own thread while this thread keeps the
    // loop turning to serve it.
    std::thread secondStart([&] {
        answered = ActivateRunningInstance(title);
        done = true;
    });
    QElapsedTimer turn;
    qint64 longest = 0;
    while (!done) {
        turn.start();
        // Each turn processes events for at most 10 ms, so a longer measured turn means a handler
        // itself blocked.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        longest = std::max(longest, turn.elapsed());
    }
    secondStart.join();
    if (longestTurnMs)
        *longestTurnMs = longest;
    return answered;
}

TEST(InstanceActivation, AnotherStartBringsTheWindowForward)
{
    App();
    // The pid in the title keeps parallel test runs from answering each other.
    const std::string title = "Pellor 5000 test " + std::to_string(::getpid());
    QWidget window;
    TInstanceActivation activation(title, &window);
    ASSERT_TRUE(activation.IsListening());
    ASSERT_FALSE(window.isVisible());

    EXPECT_TRUE(AskFromAnotherStart(title));
    EXPECT_TRUE(window.isVisible());
}

TEST(InstanceActivation, ASilentClientHoldsNothingUp)
{
    App();
    const std::string title = "Pellor 5000 silent " + std::to_string(::getpid());
    QWidget window;
    TInstanceActivation activation(title, &window);
    ASSERT_TRUE(activation.IsListening());

    // Connects and never says a word.
    const int silent = test::ConnectSilently(title);
    ASSERT_GE(silent, 0);

    qint64 longest = 0;
    EXPECT_TRUE(AskFromAnotherStart(title, &longest)) << "the start behind a silent client was not answered";
    EXPECT_TRUE(window.isVisible());
    EXPECT_LT(longest, 200) << "the window's loop waited on a client";

    // The silent one is let go after its patience runs out.
    char byte = 0;
    pollfd p{silent, POLLIN, 0};
    bool hungUp = false;
    QElapsedTimer waited;
    waited.start();
    // Three times the patience gives the server room to drop the silent client; on a readable
    // socket, a recv of 0 bytes means the other end closed it.
    while (!hungUp && waited.elapsed() < 3 * TInstanceActivation::kClientPatienceMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
        hungUp = ::poll(&p, 1, 0) == 1 && ::recv(silent, &byte, 1, MSG_DONTWAIT) == 0;
    }
    EXPECT_TRUE(hungUp);
    ::close(silent);
}

TEST(TerminationStop, OpenModalBoxesAreClosedSoTheirLoopsReturn)
{
    App();
    QMessageBox outer(QMessageBox::Warning, QStringLiteral("Pellor 5000"), QStringLiteral("outer"));
    QMessageBox inner(QMessageBox::Question, QStringLiteral("Pellor 5000"), QStringLiteral("inner"),
                      QMessageBox::Yes | QMessageBox::No);
    bool innerReturned = false;
    // The outer box's loop starts the inner box, and the inner box's loop calls CloseModalBoxes,
    // so both nested exec calls must return for the test to end.
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [] { CloseModalBoxes(); });
        inner.exec();
        innerReturned = true;
    });
    // After 5 s the guard ends both boxes with 99 so a failure cannot hang the run; a result of 99
    // means the guard closed them, not CloseModalBoxes.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { outer.done(99); inner.done(99); });
    guard.start(5000);
    const int result = outer.exec();
    EXPECT_TRUE(innerReturned);
    EXPECT_NE(result, 99) << "the boxes were not closed";
    EXPECT_FALSE(inner.isVisible());
}

TEST(InstanceActivation, NothingAnswersForATitleNobodyHolds)
{
    EXPECT_FALSE(ActivateRunningInstance("Pellor 4000 absent " + std::to_string(::getpid())));
}

}  // namespace
}  // namespace pellor::testing
