#include "ui/widgets/trend_chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <cmath>

#include "ui/widgets/trend_rule.h"
#include "ui/widgets/widget_colours.h"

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
TTrendChart::TTrendChart(Kind kind, QWidget* parent) : QChartView(new QChart, parent), m_kind(kind)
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

    m_axisY = new QValueAxis;
    m_axisY->setRange(80, 300);
    m_axisY->setTickType(QValueAxis::TicksDynamic);
    // Counted down from the top, so 300 is labelled at either tick interval.
    m_axisY->setTickAnchor(300);
    m_axisY->setTickInterval(20);
    m_axisY->setLabelFormat(QStringLiteral("%.0f"));
    m_axisY->setTitleText(QStringLiteral("V"));

    m_axisX = new QCategoryAxis;
    m_axisX->setRange(1, 120);
    m_axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_axisX->setTitleText(QStringLiteral("Time"));
    m_axisX->setGridLineVisible(true);
    keepTimeAxisLabelled();

    chart->addAxis(m_axisY, Qt::AlignLeft);
    chart->addAxis(m_axisX, Qt::AlignBottom);

    const QColor colour[3] = {colours::kPhaseA, colours::kPhaseB, colours::kPhaseC};
    const char* name[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        m_series[i] = new QLineSeries;
        m_series[i]->setName(QString::fromLatin1(name[i]));
        m_series[i]->setPen(QPen(colour[i], 2));
        chart->addSeries(m_series[i]);
        m_series[i]->attachAxis(m_axisX);
        m_series[i]->attachAxis(m_axisY);
    }

    connect(chart, &QChart::plotAreaChanged, this, &TTrendChart::fitValueLabels);
    setRenderHint(QPainter::Antialiasing);
    applyLanguage(0);
}

void TTrendChart::addPoints(double a, double b, double c, const QTime& at)
{
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c))
        return;
    const double v[3] = {a, b, c};
    const int x = m_series[0]->count();
    for (int i = 0; i < 3; ++i)
        m_series[i]->append(m_series[i]->count(), v[i]);

    if (x % kLabelEvery == 0 && x > 0) {
        // Labels must be unique on a category axis; two refreshes within the same second a
        // label apart cannot happen at the refresh rate, but a clash only loses that label.
        const QString label = at.toString(QStringLiteral("hh:mm:ss"));
        if (!m_axisX->categoriesLabels().contains(label)) {
            if (m_axisX->categoriesLabels().contains(kBlankLabel))
                m_axisX->remove(kBlankLabel);
            m_axisX->append(label, x);
        }
    }

    if (TrendClearsAfterAdd({m_series[0]->count(), m_series[1]->count(), m_series[2]->count()})) {
        for (QLineSeries* s : m_series)
            s->clear();
        for (const QString& l : m_axisX->categoriesLabels())
            m_axisX->remove(l);
        keepTimeAxisLabelled();
    }
}

void TTrendChart::keepTimeAxisLabelled()
{
    if (m_axisX->count() == 0)
        m_axisX->append(kBlankLabel, 1);
}

void TTrendChart::fitValueLabels(const QRectF& plotArea)
{
    // A label every 20 V while they fit above each other with room to spare, every 40 V on a
    // low chart; Qt would otherwise elide every label to "...".
    const double rowH = QFontMetricsF(m_axisY->labelsFont()).height() * 1.5;
    const double interval = plotArea.height() >= 11 * rowH ? 20 : 40;
    if (m_axisY->tickInterval() != interval)
        m_axisY->setTickInterval(interval);
}

int TTrendChart::pointCount(int phase) const
{
    return m_series[phase]->count();
}

void TTrendChart::applyLanguage(uint8_t language)
{
    const bool zh = language == 1;
    if (m_kind == Kind::InputVoltage)
        m_title = zh ? QStringLiteral("输入电压(V)") : QStringLiteral("Input Voltage(V)");
    else
        m_title = zh ? QStringLiteral("输出电压(V)") : QStringLiteral("Output Voltage(V)");
    chart()->setTitle(m_titleShown ? m_title : QString());
}

void TTrendChart::setTitleShown(bool shown)
{
    m_titleShown = shown;
    chart()->setTitle(m_titleShown ? m_title : QString());
}

}  // namespace pellor
