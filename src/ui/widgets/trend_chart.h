#pragma once
// Voltage trend of three phases (A red, B green, C blue) on fixed axes: 80 to 300 V against
// point numbers 1 to 120, labelled with the time each point was taken.
#include <QChartView>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTime>
#include <cstdint>
#include "state/language.h"

class QLineSeries;
class QCategoryAxis;
class QValueAxis;

namespace pellor {

class TTrendChart : public QChartView
{
    Q_OBJECT
public:
    enum class Kind { InputVoltage, OutputVoltage };

    explicit TTrendChart(Kind kind, QWidget* parent = nullptr);

    // One point per series at x = the series' count before the addition, labelled with the
    // time. A point with a value that is not a finite number is left out, for all three
    // series alike, so they stay in step.
    void addPoints(double a, double b, double c, const QTime& at);
    // Empties all three series and the time labels (another unit's points are not this one's).
    void clear();

    // Points taken so far, shown or not: a hidden chart keeps them and draws them when shown.
    int pointCount(int phase) const;
    QString titleText() const { return FTitle; }
    void applyLanguage(TLanguage language);
    // A window that sets the title in a heading of its own hides the chart's.
    void setTitleShown(bool shown);

private:
    void fitValueLabels(const QRectF& plotArea);
    void keepTimeAxisLabelled();
    void syncTimeAxis();

    void showEvent(QShowEvent* event) override;

    Kind FKind;
    // The points of each series. A hidden chart does not pass each one to its series, which
    // lays the whole chart out again per point; they go in together when it is shown.
    QList<QPointF> FPoints[3];
    bool FSeriesBehind = false;
    // The time axis's labels, kept the same way: the axis takes them when the chart is shown.
    struct TimeLabel
    {
        QString text;
        int x;
    };
    QList<TimeLabel> FLabels;
    bool FAxisBehind = false;
    QString FTitle;
    bool FTitleShown = true;
    QLineSeries* FSeries[3];
    QValueAxis* FAxisY;
    QCategoryAxis* FAxisX;
};

}  // namespace pellor
