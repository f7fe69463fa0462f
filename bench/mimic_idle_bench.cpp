// Shows the sketch page with an online unit and a flowing battery pipe for a few seconds and
// reports the processor time the process used: the animation must stay a small share of a core.
//   mimic_idle_bench [seconds]   (run with QT_QPA_PLATFORM=offscreen on a headless machine)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

#include "ui/widgets/mimic_panel.h"

namespace {
double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;

    pellor::TMimicPanel panel;
    panel.resize(620, 340);
    pellor::DeviceRecord rec;
    rec.Mode = 4;
    rec.Status.RecState1 = 0x1200;
    rec.Meas.BattCurr = 25;
    panel.ShowModeAnimation(rec.Mode, rec.Status.RecState1);
    uint8_t lastMimicMode = 0;
    panel.ShowMimicState(rec, 2, lastMimicMode);
    panel.show();

    int frames = 0;
    struct Filter : QObject
    {
        int* n;
        explicit Filter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*n;
            return false;
        }
    } filter(&frames);
    panel.diagram()->installEventFilter(&filter);

    QApplication::processEvents();
    const double cpu0 = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();
    const double cpu = CpuSeconds() - cpu0;
    const double secs = wall.elapsed() / 1000.0;
    std::printf("%d frames in %.1f s (%.1f fps), %.3f s processor time: %.1f %% of one core\n", frames, secs,
                frames / secs, cpu, 100 * cpu / secs);
    return 0;
}
