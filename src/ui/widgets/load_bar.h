#pragma once
// A vertical segmented load bar (iLedBarA ... iLedBarC), 0 to 150 %, green to 100 % and red
// above, and the scale that stands beside a row of them with the 100 % and 150 % marks. Both
// leave the same margin above and below, so bars and marks of equal height line up.
#include <QWidget>

namespace pellor {

class TLoadBar : public QWidget
{
    Q_OBJECT
public:
    explicit TLoadBar(QWidget* parent = nullptr);

    void setLoad(double loadPct);  // shown as it is; beyond the scale every segment lights
    double load() const { return FLoad; }
    int litSegments() const;  // for the bar's present height

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double FLoad = 0;
};

class TLoadBarScale : public QWidget
{
    Q_OBJECT
public:
    explicit TLoadBarScale(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pellor
