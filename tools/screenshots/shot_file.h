#pragma once
// What every screenshot tool does: let the event loop settle, then grab a window into a PNG.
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

// Shows the widget, lets it paint, and writes <folder>/<name>.png.
inline void SaveShot(QWidget& w, const QString& folder, const QString& name)
{
    w.show();
    Settle(150);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace pellor::shots
