#pragma once
// Widget tests need one QApplication for the whole test program; the first caller makes it.
#include <QApplication>

namespace pellor::test {

inline void EnsureQtApp()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

}  // namespace pellor::test
