#pragma once
// What the screenshot tools share: letting a window settle and saving its picture.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>

namespace pellor::shots {

// Runs the event loop for ms milliseconds, so layouts, timers and animations catch up.
inline void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Shows the widget, lets it settle and writes folder/name.png.
inline void SavePng(QWidget* w, const QString& folder, const QString& name)
{
    w->show();
    Settle(150);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w->grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace pellor::shots
