#pragma once
// One chart of the history view: up to three fields of a unit's snapshots against time, drawn
// from at most two points per pixel column, with the gaps in the snapshots left blank (and
// shaded) and the unit's events as marks on the time axis. The charts of a view share one time
// range: a chart only asks for a zoom or a pan, and the view sets the range of all of them.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "log/history_buckets.h"

class QRubberBand;

namespace pellor {

struct HistoryMark
{
    double Time = 0;
    QString Text;   // the tooltip line, time included
    QColor Colour;
};

class THistoryChart : public QWidget
{
    Q_OBJECT
public:
    struct Series
    {
        int Field;
        QColor Colour;
    };

    explicit THistoryChart(std::vector<Series> series, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return FTitle; }
    void setSeriesNames(const QStringList& names);
    void setGapTipFormat(const QString& format) { FGapTip = format; }

    // The data stay the caller's and must outlive the chart or the next call.
    void setHistory(const UnitHistory* history, const std::vector<HistoryGap>* gaps,
                    const std::vector<HistoryMark>* marks, double gapDays);
    void setView(double from, double to);
    double viewFrom() const { return FFrom; }
    double viewTo() const { return FTo; }
    // The lowest chart shows the time labels; the others only its grid lines.
    void setTimeLabelsShown(bool shown);

    // What the chart draws now, for tests and the benchmark.
    const std::vector<HistoryRun>& runs(int series) const { return FRuns[static_cast<size_t>(series)]; }
    QRectF plotArea() const;
    double xAt(double time) const;
    double timeAt(double x) const;
    QString toolTipAt(const QPoint& at) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void zoomRequested(double from, double to);
    void zoomAround(double time, double factor);
    void panRequested(double days);
    void wholeRangeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Rebucket();
    void FitValueRange();
    double yAt(double value) const;

    std::vector<Series> FSeries;
    QStringList FNames;
    QString FTitle;
    QString FGapTip;
    const UnitHistory* FHistory = nullptr;
    const std::vector<HistoryGap>* FGaps = nullptr;
    const std::vector<HistoryMark>* FMarks = nullptr;
    double FGapDays = 0;
    double FFrom = 0;
    double FTo = 1;
    bool FTimeLabels = true;
    std::vector<std::vector<HistoryRun>> FRuns;
    double FLow = 0;
    double FHigh = 1;
    double FStep = 0.2;
    int FBucketColumns = 0;

    QRubberBand* FBand = nullptr;
    QPoint FPressAt;
    int FPanX = 0;
    bool FPanning = false;
};

} // namespace pellor
