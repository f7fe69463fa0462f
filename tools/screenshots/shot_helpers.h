#pragma once
// What the screenshot tools share: the program's look, the folder the pictures go to, letting a
// window settle, saving its picture, and a port that reads as open without touching a line.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <cstdio>

#include "ui/app_style.h"
#include "ui/common/port_access.h"

namespace pellor::shots {

// Gives the application the monitor's own look and makes the folder the pictures go to: the
// first argument that is not an option, else fallback; with perScale, a subfolder named for the
// device pixel ratio ("1x", "2x"), so pictures at two scales do not overwrite each other.
inline QString StartShots(QApplication& app, const QString& fallback, bool perScale)
{
    ApplyAppStyle(app);
    const QStringList args = QApplication::arguments();
    QString out = args.size() > 1 && !args[1].startsWith(QStringLiteral("--")) ? args[1] : fallback;
    if (perScale)
        out += QStringLiteral("/%1x").arg(qRound(app.devicePixelRatio()));
    QDir().mkpath(out);
    return out;
}

// Runs the event loop for ms milliseconds, so layouts, timers and animations catch up.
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

// Shows the widget, lets it settle and writes folder/name.png.
inline void SavePng(QWidget* w, const QString& folder, const QString& name)
{
    w->show();
    Settle(150);
    SaveGrab(w, folder, name);
}

// A port that reads as open on a fixed device; no serial line is touched.
class TOpenPort : public TPortAccess
{
public:
    bool IsCommOpen() const override { return true; }
    void OpenCommPort() override {}
    void CloseCommPort() override {}
    std::optional<TPortDevice> PortDevice() const override
    {
        return TPortDevice{"COM1", "/dev/ttyS0", false, "/dev/ttyS0"};
    }
};

} // namespace pellor::shots
