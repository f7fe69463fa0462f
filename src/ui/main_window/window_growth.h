#pragma once
// How the main window's fixed-size drawings grow when the window is made larger than its
// designed size: the six voltage gauges and the three load bars follow the room the window
// gained, and stay at their designed sizes at the designed size. (The tree, the mimic and the
// charts grow through their layouts.)
#include <QObject>
#include <QSize>
#include <vector>

class QWidget;

namespace pellor {

// The side of a gauge for the room the window has beyond its designed size.
int GaugeSideFor(QSize extra);
// The height of a load bar for the same room.
int LoadBarHeightFor(QSize extra);

class TWindowGrowth : public QObject
{
    Q_OBJECT
public:
    // gauges and bars: the hosts of the drawings, at their designed sizes now.
    TWindowGrowth(QWidget* window, std::vector<QWidget*> gauges, std::vector<QWidget*> bars);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow();

    QWidget* FWindow;
    std::vector<QWidget*> FGauges;
    std::vector<QWidget*> FBars;
};

}  // namespace pellor
