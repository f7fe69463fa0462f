#pragma once
// Widget tests need one QApplication for the whole test program. It is made on first use and
// destroyed by the test environment before the program exits, while Qt's globals still live.
#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace pellor::test {

inline std::unique_ptr<QApplication>& TestApp()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

inline void EnsureQtApp()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    TestApp() = std::make_unique<QApplication>(argc, argv);

    struct Cleanup : ::testing::Environment
    {
        void TearDown() override { TestApp().reset(); }
    };
    static const bool registered = (::testing::AddGlobalTestEnvironment(new Cleanup), true);
    (void)registered;
}

// Runs the event loop until done() holds or limitMs have passed; false when time ran out.
inline bool ProcessUntil(const std::function<bool()>& done, int limitMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace pellor::test
