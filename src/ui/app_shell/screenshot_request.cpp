/*
 * Reads the screenshot variables once and, when a file is named, arms a timer on the main window.
 * When it fires, the timer can switch to a named page, then grabs and saves the window after a
 * further short delay. A missing or non-numeric delay falls back to 10 seconds.
 */
#include "ui/app_shell/screenshot_request.h"

#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "ui/main_window/frm_main.h"

namespace pellor {

void ScheduleScreenshotFromEnvironment(TFrmMain& window)
{
    const QString file = qEnvironmentVariable("PELLOR5000_SCREENSHOT");
    if (file.isEmpty())
        return;
    bool ok = false;
    int seconds = qEnvironmentVariableIntValue("PELLOR5000_SCREENSHOT_AFTER", &ok);
    if (!ok)
        seconds = 10;
    const QString page = qEnvironmentVariable("PELLOR5000_SCREENSHOT_PAGE");
    // Both timers use the window as their context object, so Qt drops them if the window is
    // destroyed before they fire.
    QTimer::singleShot(seconds * 1000, &window, [&window, file, page] {
        // An empty or unknown page name switches nothing and grabs whatever is showing.
        if (page == QLatin1String("data"))
            window.ShowPage(TFrmMain::Page::Data);
        else if (page == QLatin1String("sketch"))
            window.ShowPage(TFrmMain::Page::Sketch);
        else if (page == QLatin1String("graph"))
            window.ShowPage(TFrmMain::Page::Graph);
        else if (page == QLatin1String("overview"))
            window.ShowOverview();
        // Let the page paint before it is taken.
        QTimer::singleShot(200, &window, [&window, file] {
            if (!window.grab().save(file))
                std::fprintf(stderr, "pellor5000: cannot save the screenshot to %s\n", qPrintable(file));
        });
    });
}

}  // namespace pellor
