#pragma once
// Round pointer gauge in the manner of an analogue panel meter: coloured sections, major and
// minor ticks with numbers, a slim pointer, and the value printed below the dial.
#include <QString>
#include <QWidget>
#include <vector>

#include "ui/widgets/gauge_scale.h"

class QPainter;

namespace pellor {

struct GaugeLayout;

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

    double value() const { return FValue; }
    double pointerAngle() const { return PointerAngle(FScale, FValue); }
    QString valueText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The dial drawn in layers, back to front; each over the layout of the current size.
    void DrawSections(QPainter& p, const GaugeLayout& layout) const;
    void DrawScale(QPainter& p, const GaugeLayout& layout) const;
    void DrawNumbers(QPainter& p, const GaugeLayout& layout) const;
    void DrawUnitAndCaption(QPainter& p, const GaugeLayout& layout) const;
    void DrawPointer(QPainter& p, const GaugeLayout& layout) const;
    void DrawValue(QPainter& p, const GaugeLayout& layout) const;

    GaugeScale FScale;
    std::vector<GaugeSection> FSections;
    QString FUnit;
    QString FCaption;
    double FValue = 0;
};

// The six phase-voltage gauges: scale 0 to 300 V with the sections of the input or output side.
TPointerGauge* MakeInputVoltageGauge(QWidget* parent = nullptr);
TPointerGauge* MakeOutputVoltageGauge(QWidget* parent = nullptr);

}  // namespace pellor
