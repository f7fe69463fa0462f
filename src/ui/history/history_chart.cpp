/*
 * Draws one history chart: one or more series of a unit's snapshots over a time window, with gap
 * shading, a time and value grid, dashed event lines and triangle marks. Gestures are sent out as
 * signals instead of changing the chart's own view. The owner passes in pointers to the history,
 * gaps and marks and sets the view. A new history, a new view, a change in time-label visibility
 * or a resize that changes the plot width each run Rebucket. Rebucket reduces every series to runs
 * of points, one bucket per pixel column, through BucketHistory, then refits the value range.
 * Painting, tooltips and gestures all map between time, value and pixels through xAt, timeAt and
 * yAt inside plotArea.
 */
#include "ui/history/history_chart.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRubberBand>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/day_time.h"
#include "ui/history/history_time_axis.h"
#include "ui/widgets/widget_colours.h"

namespace pellor {

namespace {

// Leaves room for the value labels, which are drawn kLeftMargin - 6 pixels wide.
constexpr int kLeftMargin = 52;
constexpr int kRightMargin = 12;
constexpr int kMarkSize = 5;
// How far from the pointer a mark or snapshot can be and still appear in the tooltip.
constexpr int kNearPixels = 5;
constexpr int kBandPixels = 4;         // a shorter drag is a click, not a zoom
constexpr double kWheelZoom = 0.8;     // per notch
constexpr double kKeyPan = 0.1;        // of the view per key press
constexpr double kKeyZoom = 0.5;
constexpr int kValueTicks = 4;
constexpr int kValueInset = 3;   // pixels between the frame and the lowest and highest value

const QColor kGrid{0xE4, 0xE7, 0xEA};
const QColor kGapShade{0xF1, 0xF2, 0xF4};

QString TimeText(double time)
{
    return QString::fromStdString(FormatDateTime(time));
}

// A step of 1, 2 or 5 times a power of ten that gives about `ticks` steps over the span.
double NiceStep(double span, int ticks)
{
    // With span 37 and 4 ticks, raw is 9.25 and power is 1, and 9.25 is above 5, so the step is
    // 10. With span 0.3, raw is 0.075 and power is 0.01, so the step is 0.1.
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

QString ValueText(double value, double step)
{
    // A step of 0.2 gives ceil(0.70) = 1 decimal and a step of 0.05 gives 2, capped at 3. Steps of
    // 1 or more show none.
    const int decimals = step >= 1 ? 0 : std::min(3, static_cast<int>(std::ceil(-std::log10(step))));
    return QString::number(value, 'f', decimals);
}

} // namespace

// FRuns holds one list of runs per series. With mouse tracking off, moves arrive only while a
// button is held, which is all the drag code needs. The widget is opaque because paintEvent fills
// its whole rectangle.
THistoryChart::THistoryChart(std::vector<Series> series, QWidget* parent)
    : QWidget(parent), FSeries(std::move(series)), FRuns(FSeries.size())
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FBand = new QRubberBand(QRubberBand::Rectangle, this);
    FBand->hide();
}

void THistoryChart::setTitle(const QString& title)
{
    FTitle = title;
    setAccessibleName(title);
    update();
}

void THistoryChart::setSeriesNames(const QStringList& names)
{
    FNames = names;
    update();
}

void THistoryChart::setHistory(const UnitHistory* history, const std::vector<HistoryGap>* gaps,
                               const std::vector<HistoryMark>* marks, double gapDays)
{
    // The pointers are not owned, and the owner keeps the data alive for as long as the chart may
    // paint.
    FHistory = history;
    FGaps = gaps;
    FMarks = marks;
    FGapDays = gapDays;
    Rebucket();
}

void THistoryChart::setView(double from, double to)
{
    FFrom = from;
    FTo = to;
    Rebucket();
}

void THistoryChart::setTimeLabelsShown(bool shown)
{
    // Whether labels are shown changes the plot height through plotArea, so only a real change
    // rebuckets and repaints.
    if (FTimeLabels == shown)
        return;
    FTimeLabels = shown;
    Rebucket();
}

QSize THistoryChart::sizeHint() const
{
    return {800, 130};
}

QSize THistoryChart::minimumSizeHint() const
{
    return {300, 80};
}

QRectF THistoryChart::plotArea() const
{
    // The top leaves a title row. The bottom leaves room for the mark triangles and, when shown,
    // one line of time labels. With a 16-pixel font in an 800×130 widget that shows labels, the
    // area is 736 wide and runs from 24 to 101.
    const int line = fontMetrics().height();
    const double top = line + 8;
    const double bottom = height() - (FTimeLabels ? line + 6 : 4) - kMarkSize - 2;
    return QRectF(kLeftMargin, top, std::max(1, width() - kLeftMargin - kRightMargin), std::max(1.0, bottom - top));
}

double THistoryChart::xAt(double time) const
{
    const QRectF area = plotArea();
    // A linear map over the plot width, and timeAt is its inverse.
    return area.left() + (time - FFrom) / (FTo - FFrom) * area.width();
}

double THistoryChart::timeAt(double x) const
{
    const QRectF area = plotArea();
    return FFrom + (x - area.left()) / area.width() * (FTo - FFrom);
}

double THistoryChart::yAt(double value) const
{
    // Inside the frame, so a line at the lowest or highest value does not hide in it.
    const QRectF area = plotArea().adjusted(0, kValueInset, 0, -kValueInset);
    return area.bottom() - (value - FLow) / (FHigh - FLow) * area.height();
}

void THistoryChart::Rebucket()
{
    // One bucket per whole pixel column. The count is remembered so that resizeEvent can skip
    // rebucketing when the width in columns has not changed.
    const int columns = static_cast<int>(plotArea().width());
    FBucketColumns = columns;
    for (size_t s = 0; s < FSeries.size(); ++s) {
        // Without a history every series is empty, so the fit below falls back to 0..1.
        if (FHistory == nullptr)
            FRuns[s].clear();
        else
            FRuns[s] = BucketHistory(*FHistory, FSeries[s].Field, FFrom, FTo, columns, FGapDays);
    }
    FitValueRange();
    update();
}

void THistoryChart::FitValueRange()
{
    double low = INFINITY;
    double high = -INFINITY;
    for (const auto& runs : FRuns)
        for (const HistoryRun& run : runs)
            for (const HistoryPoint& p : run)
                if (p.Time >= FFrom && p.Time <= FTo) {
                    low = std::min(low, p.Value);
                    high = std::max(high, p.Value);
                }
    if (!(low <= high)) {
        low = 0;
        high = 1;
    }
    // A flat series is padded by 5% of its size, but by at least 1. If every value is 230, the pad
    // is 11.5 and the range is 218.5..241.5.
    if (high - low < 1e-9) {
        const double pad = std::max(1.0, std::abs(high) * 0.05);
        low -= pad;
        high += pad;
    }
    FStep = NiceStep(high - low, kValueTicks);
    // The range is then rounded outward to multiples of the step. For 218.5..241.5 the step is 10
    // and the axis is 210..250.
    FLow = std::floor(low / FStep) * FStep;
    FHigh = std::ceil(high / FStep) * FStep;
    if (FHigh <= FLow)
        FHigh = FLow + FStep;
}

void THistoryChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), colours::kFace);
    const QRectF area = plotArea();
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();

    // Title and legend.
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(colours::kInk);
    p.drawText(QRectF(kLeftMargin, 2, width() / 2.0, line + 4), Qt::AlignLeft | Qt::AlignVCenter, FTitle);
    p.setFont(font());
    double legendRight = width() - kRightMargin;
    // Only charts with more than one series draw a legend. It is laid out from right to left, with
    // a colour bar before each name, and a missing name draws as empty.
    for (int s = static_cast<int>(FSeries.size()) - 1; s >= 0 && FSeries.size() > 1; --s) {
        const QString name = s < FNames.size() ? FNames[s] : QString();
        const int w = metrics.horizontalAdvance(name);
        p.setPen(colours::kInk);
        p.drawText(QRectF(legendRight - w, 2, w, line + 4), Qt::AlignRight | Qt::AlignVCenter, name);
        p.fillRect(QRectF(legendRight - w - 18, 2 + line / 2.0 + 1, 14, 3), FSeries[static_cast<size_t>(s)].Colour);
        legendRight -= w + 30;
    }

    // Gaps as shaded bands.
    p.save();
    p.setClipRect(area);
    if (FGaps != nullptr) {
        for (const HistoryGap& gap : *FGaps) {
            if (gap.To < FFrom || gap.From > FTo)
                continue;
            p.fillRect(QRectF(QPointF(xAt(gap.From), area.top()), QPointF(xAt(gap.To), area.bottom())), kGapShade);
        }
    }
    // Grid.
    p.setPen(QPen(kGrid, 1));
    // About one time tick per 90 pixels, and at least 2. The same ticks are reused for the labels
    // below.
    const auto ticks = HistoryTimeTicks(FFrom, FTo, std::max(2, static_cast<int>(area.width() / 90)));
    for (const HistoryTimeTick& tick : ticks)
        p.drawLine(QPointF(xAt(tick.Time), area.top()), QPointF(xAt(tick.Time), area.bottom()));
    // The half-step tolerance keeps the top grid line even when adding up FStep drifts slightly
    // past FHigh.
    for (double v = FLow; v <= FHigh + FStep / 2; v += FStep)
        p.drawLine(QPointF(area.left(), yAt(v)), QPointF(area.right(), yAt(v)));
    // Event lines.
    if (FMarks != nullptr) {
        for (const HistoryMark& mark : *FMarks) {
            if (mark.Time < FFrom || mark.Time > FTo)
                continue;
            QColor c = mark.Colour;
            // The event lines are half transparent so that the series stay readable through them.
            c.setAlpha(110);
            p.setPen(QPen(c, 1, Qt::DashLine));
            p.drawLine(QPointF(xAt(mark.Time), area.top()), QPointF(xAt(mark.Time), area.bottom()));
        }
    }
    // Series.
    p.setRenderHint(QPainter::Antialiasing, true);
    for (size_t s = 0; s < FSeries.size(); ++s) {
        // A one-pixel cosmetic pen keeps the raster engine's fast line path: a wider pen strokes
        // the polyline as one outline, which for two points a column of noisy values costs
        // seconds a chart.
        QPen pen(FSeries[s].Colour, 1);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(FSeries[s].Colour);
        for (const HistoryRun& run : FRuns[s]) {
            // A run of one point is drawn as a dot, because a one-point polyline would leave
            // nothing visible.
            if (run.size() == 1) {
                p.drawEllipse(QPointF(xAt(run[0].Time), yAt(run[0].Value)), 1.8, 1.8);
                continue;
            }
            QPolygonF line;
            line.reserve(static_cast<qsizetype>(run.size()));
            for (const HistoryPoint& point : run)
                line.append(QPointF(xAt(point.Time), yAt(point.Value)));
            p.drawPolyline(line);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.restore();

    // Frame and value labels.
    p.setPen(colours::kFaceBorder);
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    p.setPen(colours::kInkSecondary);
    for (double v = FLow; v <= FHigh + FStep / 2; v += FStep)
        p.drawText(QRectF(0, yAt(v) - line / 2.0, kLeftMargin - 6, line), Qt::AlignRight | Qt::AlignVCenter,
                   ValueText(v, FStep));

    // Event marks on the time axis.
    if (FMarks != nullptr) {
        p.setRenderHint(QPainter::Antialiasing, true);
        for (const HistoryMark& mark : *FMarks) {
            if (mark.Time < FFrom || mark.Time > FTo)
                continue;
            const double x = xAt(mark.Time);
            const double y = area.bottom() + 1;
            QPainterPath triangle;
            triangle.moveTo(x, y);
            triangle.lineTo(x - kMarkSize, y + kMarkSize + 1);
            triangle.lineTo(x + kMarkSize, y + kMarkSize + 1);
            triangle.closeSubpath();
            p.fillPath(triangle, mark.Colour);
        }
        p.setRenderHint(QPainter::Antialiasing, false);
    }

    // Time labels.
    if (FTimeLabels) {
        p.setPen(colours::kInkSecondary);
        const double y = area.bottom() + kMarkSize + 3;
        for (const HistoryTimeTick& tick : ticks) {
            const QString text = QString::fromStdString(tick.Label);
            const int w = metrics.horizontalAdvance(text);
            // Each label is centred on its tick but clamped so that it stays inside the widget.
            const double x = std::clamp(xAt(tick.Time) - w / 2.0, 0.0, static_cast<double>(width() - w));
            p.drawText(QRectF(x, y, w, line), Qt::AlignCenter, text);
        }
    }
    if (hasFocus()) {
        p.setPen(QPen(colours::kInfo, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void THistoryChart::resizeEvent(QResizeEvent*)
{
    // Rebuckets only when the plot's width in whole pixels has changed, not on height-only
    // resizes.
    if (static_cast<int>(plotArea().width()) != FBucketColumns)
        Rebucket();
}

void THistoryChart::mousePressEvent(QMouseEvent* event)
{
    FPressAt = event->position().toPoint();
    // A left press starts a rubber-band zoom. A right or middle press starts a drag pan.
    if (event->button() == Qt::LeftButton) {
        FBand->setGeometry(QRect(FPressAt, QSize()));
        FBand->show();
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        FPanning = true;
        FPanX = FPressAt.x();
        setCursor(Qt::ClosedHandCursor);
    }
}

void THistoryChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (FBand->isVisible()) {
        FBand->setGeometry(QRect(FPressAt, at).normalized());
    } else if (FPanning && at.x() != FPanX) {
        // Dragging right gives negative days, so the content follows the pointer. On a 736-pixel
        // plot showing 7 days, a 10-pixel drag moves the view by about -0.095 days.
        const double days = (FPanX - at.x()) * (FTo - FFrom) / plotArea().width();
        FPanX = at.x();
        emit panRequested(days);
    }
}

void THistoryChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (FBand->isVisible() && event->button() == Qt::LeftButton) {
        FBand->hide();
        const int x0 = std::min(FPressAt.x(), event->position().toPoint().x());
        const int x1 = std::max(FPressAt.x(), event->position().toPoint().x());
        // A drag narrower than kBandPixels counts as a click and does not zoom.
        if (x1 - x0 >= kBandPixels)
            emit zoomRequested(timeAt(x0), timeAt(x1));
    }
    if (FPanning) {
        FPanning = false;
        unsetCursor();
    }
}

void THistoryChart::wheelEvent(QWheelEvent* event)
{
    // One notch is 120 units. Turning the wheel up one notch zooms in by 0.8 around the time under
    // the pointer, and turning it down zooms out by 1.25. With Shift held, each notch pans by a
    // tenth of the view, and up moves earlier.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    if (event->modifiers() & Qt::ShiftModifier)
        emit panRequested(-notches * kKeyPan * (FTo - FFrom));
    else
        emit zoomAround(timeAt(event->position().x()), std::pow(kWheelZoom, notches));
    event->accept();
}

void THistoryChart::keyPressEvent(QKeyEvent* event)
{
    const double span = FTo - FFrom;
    switch (event->key()) {
    case Qt::Key_Left:
        emit panRequested(-kKeyPan * span);
        break;
    case Qt::Key_Right:
        emit panRequested(kKeyPan * span);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        emit zoomAround((FFrom + FTo) / 2, kKeyZoom);
        break;
    case Qt::Key_Minus:
        emit zoomAround((FFrom + FTo) / 2, 1 / kKeyZoom);
        break;
    case Qt::Key_Home:
        emit wholeRangeRequested();
        break;
    default:
        // Other keys go to QWidget so that focus keys and the like still work.
        QWidget::keyPressEvent(event);
    }
}

QString THistoryChart::toolTipAt(const QPoint& at) const
{
    const QRectF area = plotArea();
    // No tooltip appears farther than kNearPixels outside the plot.
    if (at.x() < area.left() - kNearPixels || at.x() > area.right() + kNearPixels)
        return {};
    QStringList lines;
    // Marks near the pointer come first, all of them, one per line. Gaps come next, then the
    // nearest snapshot.
    if (FMarks != nullptr)
        for (const HistoryMark& mark : *FMarks)
            if (mark.Time >= FFrom && mark.Time <= FTo && std::abs(xAt(mark.Time) - at.x()) <= kNearPixels)
                lines << mark.Text;
    if (!lines.isEmpty())
        return lines.join(QLatin1Char('\n'));
    const double time = timeAt(at.x());
    if (FGaps != nullptr)
        for (const HistoryGap& gap : *FGaps)
            if (time > gap.From && time < gap.To)
                return FGapTip.arg(TimeText(gap.From), TimeText(gap.To));
    // The snapshot nearest the pointer, when one lies within a few pixels.
    if (FHistory == nullptr || FHistory->Size() == 0)
        return {};
    const auto& times = FHistory->Time;
    // This assumes the times are sorted ascending. lower_bound finds the first time at or after
    // the pointer, clamped to the last one, and the one before it wins when it is closer. For
    // times 1.0, 1.5 and 2.0 with the pointer at 1.3, 1.5 is kept because 0.3 is not less than
    // 0.2.
    const auto it = std::lower_bound(times.begin(), times.end(), time);
    const auto last = static_cast<ptrdiff_t>(times.size()) - 1;
    size_t best = static_cast<size_t>(std::min<ptrdiff_t>(it - times.begin(), last));
    if (best > 0 && std::abs(times[best - 1] - time) < std::abs(times[best] - time))
        --best;
    if (std::abs(xAt(times[best]) - at.x()) > kNearPixels)
        return {};
    QString text = TimeText(times[best]);
    for (size_t s = 0; s < FSeries.size(); ++s) {
        const double v = FHistory->Values[static_cast<size_t>(FSeries[s].Field)][best];
        const auto at = static_cast<qsizetype>(s);
        const QString name = FSeries.size() > 1 && at < FNames.size() ? FNames[at] + QLatin1Char(' ') : QString();
        // Each series adds a line with its value to one decimal, prefixed with its name only in
        // multi-series charts.
        text += QLatin1Char('\n') + name + QString::number(v, 'f', 1);
    }
    return text;
}

bool THistoryChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // The tooltip event is always handled here, and empty text hides any tooltip already
        // shown.
        return true;
    }
    return QWidget::event(event);
}

} // namespace pellor
