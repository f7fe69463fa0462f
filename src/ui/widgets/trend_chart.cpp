#include "ui/widgets/trend_chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ui/widgets/trend_rule.h"
#include "ui/widgets/widget_colours.h"
#include "ui/common/pick_text.h"

namespace pellor {

namespace {
// Every n-th point carries its time on the axis; more would overlap on a chart of usual width.
constexpr int kLabelEvery = 20;
// Until the first time label, the axis holds a blank one: an axis without any label lays out
// without its label row, which moves its title and the plot area.
const QString kBlankLabel = QStringLiteral(" ");
}  // namespace

// The chart goes in through the constructor: setChart() would release the view's default chart
// without deleting it.
TTrendChart::TTrendChart(Kind kind, QWidget* parent) : QChartView(new QChart, parent), FKind(kind)
{
    QChart* chart = this->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 8, 4));
    chart->legend()->setAlignment(Qt::AlignRight);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    chart->setTitleFont(titleFont);

    FAxisY = new QValueAxis;
    FAxisY->setRange(80, 300);
    FAxisY->setTickType(QValueAxis::TicksDynamic);
    // Counted down from the top, so 300 is labelled at either tick interval.
    FAxisY->setTickAnchor(300);
    FAxisY->setTickInterval(20);
    FAxisY->setLabelFormat(QStringLiteral("%.0f"));
    FAxisY->setTitleText(QStringLiteral("V"));

    FAxisX = new QCategoryAxis;
    FAxisX->setRange(1, 120);
    FAxisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    FAxisX->setTitleText(QStringLiteral("Time"));
    FAxisX->setGridLineVisible(true);
    keepTimeAxisLabelled();

    chart->addAxis(FAxisY, Qt::AlignLeft);
    chart->addAxis(FAxisX, Qt::AlignBottom);

    const QColor colour[3] = {colours::kPhaseA, colours::kPhaseB, colours::kPhaseC};
    const char* name[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        FSeries[i] = new QLineSeries;
        FSeries[i]->setName(QString::fromLatin1(name[i]));
        FSeries[i]->setPen(QPen(colour[i], 2));
        chart->addSeries(FSeries[i]);
        FSeries[i]->attachAxis(FAxisX);
        FSeries[i]->attachAxis(FAxisY);
    }

    connect(chart, &QChart::plotAreaChanged, this, &TTrendChart::fitValueLabels);
    setRenderHint(QPainter::Antialiasing);
    applyLanguage(TLanguage::English);
}

void TTrendChart::addPoints(double a, double b, double c, const QTime& at)
{
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c))
        return;
    const double v[3] = {a, b, c};
    const int x = int(FPoints[0].size());
    const bool shown = isVisible();
    for (int i = 0; i < 3; ++i) {
        const QPointF point(double(FPoints[i].size()), v[i]);
        FPoints[i].append(point);
        if (shown)
            FSeries[i]->append(point);
    }
    FSeriesBehind = FSeriesBehind || !shown;

    if (x % kLabelEvery == 0 && x > 0) {
        // Labels must be unique on a category axis; two refreshes within the same second a
        // label apart cannot happen at the refresh rate, but a clash only loses that label.
        const QString label = at.toString(QStringLiteral("hh:mm:ss"));
        const bool taken = std::any_of(FLabels.cbegin(), FLabels.cend(),
                                       [&](const TimeLabel& l) { return l.text == label; });
        if (!taken) {
            FLabels.append({label, x});
            if (shown) {
                if (FAxisX->categoriesLabels().contains(kBlankLabel))
                    FAxisX->remove(kBlankLabel);
                FAxisX->append(label, x);
            }
            FAxisBehind = FAxisBehind || !shown;
        }
    }

    if (TrendClearsAfterAdd({int(FPoints[0].size()), int(FPoints[1].size()), int(FPoints[2].size())}))
        clear();
}

void TTrendChart::clear()
{
    const bool shown = isVisible();
    for (QList<QPointF>& points : FPoints)
        points.clear();
    for (QLineSeries* s : FSeries)
        s->clear();
    FSeriesBehind = false;
    FLabels.clear();
    if (shown)
        syncTimeAxis();
    FAxisBehind = !shown;
}

// A label changes the axis's size hint and so lays the whole chart out again; a hidden chart
// saves that for when it is shown.
void TTrendChart::syncTimeAxis()
{
    for (const QString& l : FAxisX->categoriesLabels())
        FAxisX->remove(l);
    for (const TimeLabel& l : FLabels)
        FAxisX->append(l.text, l.x);
    keepTimeAxisLabelled();
    FAxisBehind = false;
}

void TTrendChart::keepTimeAxisLabelled()
{
    if (FAxisX->count() == 0)
        FAxisX->append(kBlankLabel, 1);
}

void TTrendChart::fitValueLabels(const QRectF& plotArea)
{
    // A label every 20 V while they fit above each other with room to spare, every 40 V on a
    // low chart; Qt would otherwise elide every label to "...".
    const double rowH = QFontMetricsF(FAxisY->labelsFont()).height() * 1.5;
    const double interval = plotArea.height() >= 11 * rowH ? 20 : 40;
    if (FAxisY->tickInterval() != interval)
        FAxisY->setTickInterval(interval);
}

int TTrendChart::pointCount(int phase) const
{
    return int(FPoints[phase].size());
}

void TTrendChart::showEvent(QShowEvent* event)
{
    if (FSeriesBehind) {
        for (int i = 0; i < 3; ++i)
            FSeries[i]->replace(FPoints[i]);
        FSeriesBehind = false;
    }
    if (FAxisBehind)
        syncTimeAxis();
    QChartView::showEvent(event);
}

void TTrendChart::applyLanguage(TLanguage language)
{
    if (FKind == Kind::InputVoltage)
        FTitle = PickText({"Input Voltage(V)", "输入电压(V)"}, language);
    else
        FTitle = PickText({"Output Voltage(V)", "输出电压(V)"}, language);
    FAxisX->setTitleText(PickText({"Time", "时间"}, language));
    chart()->setTitle(FTitleShown ? FTitle : QString());
}

void TTrendChart::setTitleShown(bool shown)
{
    FTitleShown = shown;
    chart()->setTitle(FTitleShown ? FTitle : QString());
}

}  // namespace pellor
