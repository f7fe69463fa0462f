/*
 * Paints one segmented load bar and the scale column that stands beside bars. Both keep the same
 * half-line inset above and below, so their bar areas match. setLoad repaints only when the lit
 * count changes, and the segment count, lit count and red split all come from the load-bar scale
 * helpers for the bar's present height.
 */
#include "ui/widgets/load_bar.h"

#include <QPainter>
#include <cmath>

#include "ui/widgets/load_bar_scale.h"
#include "ui/widgets/widget_colours.h"

namespace pellor {

namespace {

const QColor kGreenOff{0xE2, 0xF0, 0xE5};
const QColor kRedOff{0xF7, 0xE1, 0xDF};

// Space above and below the bar: half a line, so the 150 % mark beside the top is not cut.
double Inset(const QWidget* w)
{
    return std::ceil(QFontMetricsF(w->font()).height() / 2);
}

double BarHeight(const QWidget* w)
{
    return w->height() - 2 * Inset(w);
}

}  // namespace

TLoadBar::TLoadBar(QWidget* parent) : QWidget(parent) {}

void TLoadBar::setLoad(double loadPct)
{
    // An equal value changes nothing, and neither does NaN after NaN, which never compares equal.
    if (loadPct == FLoad || (std::isnan(loadPct) && std::isnan(FLoad)))
        return;
    // The comparison uses the present height: a 5 % step can move a segment on a 30-segment bar
    // but not on a 15-segment one.
    const int segments = LoadBarSegmentsFor(BarHeight(this));
    const bool moved = LitSegments(FLoad, segments) != LitSegments(loadPct, segments);
    FLoad = loadPct;
    if (moved)
        update();
}

int TLoadBar::litSegments() const
{
    return LitSegments(FLoad, LoadBarSegmentsFor(BarHeight(this)));
}

QSize TLoadBar::sizeHint() const
{
    return {26, 160};
}

QSize TLoadBar::minimumSizeHint() const
{
    return {12, int(2 * Inset(this)) + 60};  // 15 segments of 4 pixels
}

void TLoadBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double inset = Inset(this);
    const double barH = BarHeight(this);
    // Below 15 pixels not even 15 one-pixel segments fit, so nothing is painted.
    if (barH < 15)
        return;
    const int segments = LoadBarSegmentsFor(barH);
    const int lit = LitSegments(FLoad, segments);
    const double barW = std::min<double>(width(), 26);
    const double x = (width() - barW) / 2;
    // For example, a 150-pixel bar has 30 segments, pitch 5 and gap 1.25, so segment 0 runs from
    // bottom-4.375 to bottom-0.625 before rounding.
    const double pitch = barH / segments;
    const double gap = std::clamp(pitch * 0.25, 1.0, 2.0);
    const double bottom = inset + barH;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < segments; ++i) {
        const bool red = IsOverloadSegment(i, segments);
        if (i < lit)
            p.setBrush(red ? colours::kFault : colours::kNormal);
        else
            p.setBrush(red ? kRedOff : kGreenOff);
        // Whole pixels keep the segments crisp at a scale factor of 1.
        const double y1 = std::round(bottom - (i + 1) * pitch + gap / 2);
        const double y2 = std::round(bottom - i * pitch - gap / 2);
        // At least one pixel high, so a thin segment still shows after rounding.
        p.drawRect(QRectF(x, y1, barW, std::max(1.0, y2 - y1)));
    }
}

TLoadBarScale::TLoadBarScale(QWidget* parent) : QWidget(parent) {}

QSize TLoadBarScale::sizeHint() const
{
    return {minimumSizeHint().width(), 160};
}

QSize TLoadBarScale::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("150%")) + 8, int(2 * Inset(this)) + 60};
}

void TLoadBarScale::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF fm(font());
    const double inset = Inset(this);
    const double barH = BarHeight(this);
    const double bottom = inset + barH;
    for (double pct : {kLoadBarGreenLimit, kLoadBarMax}) {
        // Placed at the same height as the segment boundary for that percentage: 100 of 150 lies
        // two thirds up the bar. The half pixel puts the tick on a pixel row.
        const double y = std::round(bottom - pct / kLoadBarMax * barH) + 0.5;
        const QString t = QString::number(pct, 'f', 0) + QLatin1Char('%');
        p.setPen(colours::kInkSecondary);
        p.drawText(QRectF(0, y - fm.height() / 2, width() - 6, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, t);
        p.setPen(QPen(colours::kInkSecondary, 1.2));
        p.drawLine(QPointF(width() - 4, y), QPointF(width(), y));
    }
}

}  // namespace pellor
