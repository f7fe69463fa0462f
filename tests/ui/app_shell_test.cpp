#include <QApplication>
#include <QWidget>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "main_window_fixture.h"
#include "platform/single_instance.h"
#include "ui/app_shell/instance_activation.h"
#include "ui/app_shell/termination_signals.h"

namespace pellor::testing {
namespace {

TEST(TerminationSignals, EachStopSignalArrivesOnTheMainThread)
{
    App();
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        TTerminationSignals watcher;
        int received = 0;
        QObject::connect(&watcher, &TTerminationSignals::Terminated, [&](int s) { received = s; });
        ASSERT_EQ(::raise(signalNumber), 0);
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

TEST(InstanceActivation, AnotherStartBringsTheWindowForward)
{
    App();
    const std::string title = "Pellor 5000 test " + std::to_string(::getpid());
    QWidget window;
    TInstanceActivation activation(title, &window);
    ASSERT_TRUE(activation.IsListening());
    ASSERT_FALSE(window.isVisible());

    std::atomic<bool> done = false;
    bool answered = false;
    std::thread secondStart([&] {
        answered = ActivateRunningInstance(title);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    secondStart.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(window.isVisible());
}

TEST(InstanceActivation, NothingAnswersForATitleNobodyHolds)
{
    EXPECT_FALSE(ActivateRunningInstance("Pellor 4000 absent " + std::to_string(::getpid())));
}

}  // namespace
}  // namespace pellor::testing
