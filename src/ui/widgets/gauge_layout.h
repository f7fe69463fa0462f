#pragma once
// Where a pointer gauge puts its dial and the numbers of its major ticks in a face of a given
// size: numbers outside the scale line when every one of them fits there, clear of each other
// and of the pointer; otherwise inside it, leaving out pairs that would collide.
#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

#include "ui/widgets/gauge_scale.h"

namespace pellor {

struct GaugeNumber
{
    QString Text;
    QRectF Box;  // the text's ink box
};

struct GaugeLayout
{
    QPointF Centre;
    double R = 0;          // radius of the scale line
    bool Outside = false;  // numbers outside the scale line
    int NumberPx = 8;      // pixel size of the numbers' font
    std::vector<GaugeNumber> Numbers;  // the numbers shown
};

GaugeLayout LayoutGauge(QSizeF face, const QFont& font, const GaugeScale& scale);

}  // namespace pellor
