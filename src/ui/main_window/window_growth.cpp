/*
 * Resizes the main window's gauge and load-bar hosts from the room the window has beyond its
 * minimum size. An event filter on the window calls Follow on each resize. Follow turns the extra
 * size into a gauge side and a bar height with the two free functions and applies them as fixed
 * sizes, touching only the widgets whose size differs.
 */
#include "ui/main_window/window_growth.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace pellor {

namespace {

constexpr int kGaugeSide = 100;
constexpr int kLoadBarHeight = 96;
constexpr int kGaugesAcross = 6;
constexpr int kLargestGauge = 260;

}  // namespace

int GaugeSideFor(QSize extra)
{
    // The width is shared by six gauges (and the dividers between them); the height by the
    // gauges' row and, below it, the load bars.
    const int byWidth = std::max(0, extra.width()) / (kGaugesAcross + 1);
    const int byHeight = std::max(0, extra.height()) / 2;
    // The side never goes past 260, which is reached once both shares are at least 160.
    return std::min(kLargestGauge, kGaugeSide + std::min(byWidth, byHeight));
}

int LoadBarHeightFor(QSize extra)
{
    // Bars grow by a quarter of the extra height, with no cap: an extra height of 200 gives 146.
    return kLoadBarHeight + std::max(0, extra.height()) / 4;
}

TWindowGrowth::TWindowGrowth(QWidget* window, std::vector<QWidget*> gauges, std::vector<QWidget*> bars)
    : QObject(window), FWindow(window), FGauges(std::move(gauges)), FBars(std::move(bars))
{
    setObjectName(QStringLiteral("WindowGrowth"));
    // The window is also the QObject parent, so the filter is deleted along with it.
    window->installEventFilter(this);
}

bool TWindowGrowth::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FWindow && event->type() == QEvent::Resize)
        Follow();
    // The base call returns false, so the resize still reaches the window after Follow.
    return QObject::eventFilter(watched, event);
}

void TWindowGrowth::Follow()
{
    const QSize extra = FWindow->size() - FWindow->minimumSize();
    const int side = GaugeSideFor(extra);
    for (QWidget* gauge : FGauges)
        if (gauge->width() != side || gauge->height() != side)
            gauge->setFixedSize(side, side);
    const int barHeight = LoadBarHeightFor(extra);
    for (QWidget* bar : FBars)
        if (bar->height() != barHeight)
            bar->setFixedSize(bar->minimumWidth(), barHeight);
}

}  // namespace pellor
