#pragma once
// What every screenshot tool needs: letting the event loop run for a while, and writing one
// widget's picture as a PNG.
#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <cstdio>

namespace pellor::shots {

inline void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Writes folder/name.png from what the widget shows now; says so on stderr when it cannot.
inline void SaveGrab(QWidget* w, const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w->grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace pellor::shots
