#pragma once
// Voltage trend of three phases (A red, B green, C blue) on fixed axes: 80 to 300 V against
// point numbers 1 to 120, labelled with the time each point was taken.
#include <QChartView>
#include <QString>
#include <QTime>
#include <cstdint>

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

    int pointCount(int phase) const;
    QString titleText() const { return m_title; }
    void applyLanguage(uint8_t language);
    // A window that sets the title in a heading of its own hides the chart's.
    void setTitleShown(bool shown);

private:
    void fitValueLabels(const QRectF& plotArea);
    void keepTimeAxisLabelled();

    Kind m_kind;
    QString m_title;
    bool m_titleShown = true;
    QLineSeries* m_series[3];
    QValueAxis* m_axisY;
    QCategoryAxis* m_axisX;
};

}  // namespace pellor
