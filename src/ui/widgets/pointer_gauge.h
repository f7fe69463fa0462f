#pragma once
// Round pointer gauge in the manner of an analogue panel meter: coloured sections, major and
// minor ticks with numbers, a slim pointer, and the value printed below the dial.
#include <QString>
#include <QWidget>
#include <vector>

#include "ui/widgets/gauge_scale.h"

namespace pellor {

class TPointerGauge : public QWidget
{
    Q_OBJECT
public:
    explicit TPointerGauge(QWidget* parent = nullptr);

    void setScale(const GaugeScale& scale);
    void setSections(const std::vector<GaugeSection>& sections);
    void setUnit(const QString& unit);
    void setCaption(const QString& caption);  // small title in the dial's corner
    void setValue(double value);              // shown as it is; the pointer stops at the ends

    double value() const { return m_value; }
    double pointerAngle() const { return PointerAngle(m_scale, m_value); }
    QString valueText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GaugeScale m_scale;
    std::vector<GaugeSection> m_sections;
    QString m_unit;
    QString m_caption;
    double m_value = 0;
};

// The six phase-voltage gauges: scale 0 to 300 V with the sections of the input or output side.
TPointerGauge* MakeInputVoltageGauge(QWidget* parent = nullptr);
TPointerGauge* MakeOutputVoltageGauge(QWidget* parent = nullptr);

}  // namespace pellor
