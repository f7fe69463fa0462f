/*
 * Paints a round panel-meter gauge. Each paint builds a GaugeLayout from the current size, font
 * and scale, then draws the face and the layers back to front, so a resize needs no handling of
 * its own. The setters store their value and schedule a repaint. setValue skips values that have
 * not changed. Angles are degrees counter-clockwise from three o'clock. QPainter::drawArc takes
 * them in sixteenths of a degree, which is why the arc angles below are multiplied by 16.
 */
#include "ui/widgets/pointer_gauge.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "ui/widgets/gauge_layout.h"
#include "ui/widgets/widget_colours.h"

namespace pellor {

namespace {

QColor SectionQColor(SectionColour c)
{
    switch (c) {
    case SectionColour::Yellow:
        return colours::kSectionYellow;
    case SectionColour::Green:
        return colours::kSectionGreen;
    case SectionColour::Red:
        return colours::kSectionRed;
    }
    return colours::kIdle;
}

// Point at a given angle (degrees, counter-clockwise from three o'clock) and radius.
QPointF Polar(QPointF centre, double angleDeg, double radius)
{
    const double a = angleDeg * std::numbers::pi / 180.0;
    // Screen y grows downward, so the sine is subtracted. For example, 90 degrees at radius 10
    // from (50, 50) gives (50, 40).
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

}  // namespace

TPointerGauge::TPointerGauge(QWidget* parent) : QWidget(parent)
{
    // The rounded face leaves its corners unpainted, so Qt must paint the background behind them.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TPointerGauge::setScale(const GaugeScale& scale)
{
    FScale = scale;
    update();
}

void TPointerGauge::setSections(const std::vector<GaugeSection>& sections)
{
    FSections = sections;
    update();
}

void TPointerGauge::setUnit(const QString& unit)
{
    FUnit = unit;
    update();
}

void TPointerGauge::setCaption(const QString& caption)
{
    FCaption = caption;
    update();
}

void TPointerGauge::setValue(double value)
{
    // Repaint only on a change: the refresh sets every gauge several times a second.
    if (value == FValue || (std::isnan(value) && std::isnan(FValue)))
        return;
    FValue = value;
    update();
}

QString TPointerGauge::valueText() const
{
    // NaN and both infinities show a dash.
    if (!std::isfinite(FValue))
        return QString::fromUtf8("—");
    // One decimal place, so 229.96 prints as "230.0".
    return QString::number(FValue, 'f', 1);
}

QSize TPointerGauge::sizeHint() const
{
    return {200, 160};
}

QSize TPointerGauge::minimumSizeHint() const
{
    return {100, 90};  // every figure still fits outside the scale line (see LayoutGauge)
}

void TPointerGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The half-pixel inset puts the 1 px border on pixel centres, which keeps it inside the widget
    // and crisp.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(colours::kFaceBorder, 1));
    p.setBrush(colours::kFace);
    p.drawRoundedRect(face, 4, 4);

    const GaugeLayout layout = LayoutGauge(QSizeF(size()), font(), FScale);
    DrawSections(p, layout);
    DrawScale(p, layout);
    DrawNumbers(p, layout);
    DrawUnitAndCaption(p, layout);
    // Without a value there is nothing to point at: a pointer resting at the start would read
    // as a measurement.
    if (!std::isnan(FValue))
        DrawPointer(p, layout);
    DrawValue(p, layout);
}

// Coloured sections, a band just inside the scale line.
void TPointerGauge::DrawSections(QPainter& p, const GaugeLayout& layout) const
{
    const double R = layout.R;
    const QPointF c = layout.Centre;
    // For R = 100, the band is 11 px wide and centred at 100 - 5.5 - 1.5 = 93, clear of the scale
    // line. The width never drops below 3 px.
    const double bandW = std::max(3.0, R * 0.11);
    const double bandR = R - bandW / 2 - R * 0.015;
    const QRectF bandBox(c.x() - bandR, c.y() - bandR, 2 * bandR, 2 * bandR);
    for (const GaugeSection& s : FSections) {
        p.setPen(QPen(SectionQColor(s.Colour), bandW, Qt::SolidLine, Qt::FlatCap));
        const double a0 = ScaleAngle(FScale, s.From);
        const double a1 = ScaleAngle(FScale, s.To);
        // The span is the difference of the two angles and may be negative, which draws clockwise.
        // For example, 225 to 180 degrees gives start 3600 and span -720.
        p.drawArc(bandBox, qRound(a0 * 16), qRound((a1 - a0) * 16));
    }
}

// Scale line and ticks: majors cross the band, minors reach half-way into it.
void TPointerGauge::DrawScale(QPainter& p, const GaugeLayout& layout) const
{
    const bool outside = layout.Outside;
    const double R = layout.R;
    const QPointF c = layout.Centre;
    const QRectF arcBox(c.x() - R, c.y() - R, 2 * R, 2 * R);
    const double lineW = std::max(1.0, R * 0.018);
    p.setPen(QPen(colours::kInk, lineW, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // The negative span runs the scale clockwise from StartAngle.
    p.drawArc(arcBox, qRound(FScale.StartAngle * 16), qRound(-FScale.Span * 16));

    const std::vector<double> majors = MajorTickValues(FScale);
    // For example, MinorPerMajor = 4 gives 5 divisions, so 4 minor ticks between each pair of
    // majors.
    const int minorDivs = FScale.MinorPerMajor + 1;
    for (size_t i = 0; i < majors.size(); ++i) {
        const double a = ScaleAngle(FScale, majors[i]);
        p.setPen(QPen(colours::kInk, std::max(1.4, R * 0.03), Qt::SolidLine, Qt::FlatCap));
        // In the outside layout, major ticks reach slightly past the scale line and stop a little
        // short of their inside length.
        p.drawLine(Polar(c, a, R * (outside ? 1.06 : 1.0)), Polar(c, a, R * (outside ? 0.84 : 0.8)));
        // Minor ticks go only between consecutive majors, so none follow the last one.
        if (i + 1 < majors.size()) {
            p.setPen(QPen(colours::kInk, lineW, Qt::SolidLine, Qt::FlatCap));
            for (int k = 1; k < minorDivs; ++k) {
                // For majors at 0 and 50 with 5 divisions, the minor ticks fall at 10, 20, 30 and
                // 40.
                const double v = majors[i] + (majors[i + 1] - majors[i]) * k / minorDivs;
                const double am = ScaleAngle(FScale, v);
                p.drawLine(Polar(c, am, R), Polar(c, am, R * 0.91));
            }
        }
    }
}

// Numbers of the major ticks, as many as the layout found room for.
void TPointerGauge::DrawNumbers(QPainter& p, const GaugeLayout& layout) const
{
    QFont numFont = font();
    numFont.setPixelSize(layout.NumberPx);
    p.setFont(numFont);
    p.setPen(colours::kInk);
    const QFontMetricsF nfm(numFont);
    for (const GaugeNumber& n : layout.Numbers)
        p.drawText(n.Box.adjusted(-2, -nfm.height(), 2, nfm.height()), Qt::AlignCenter, n.Text);
}

// Unit and caption inside the dial, above the hub.
void TPointerGauge::DrawUnitAndCaption(QPainter& p, const GaugeLayout& layout) const
{
    const bool outside = layout.Outside;
    const double R = layout.R;
    const QPointF c = layout.Centre;
    QFont unitFont = font();
    unitFont.setPixelSize(std::max(9, int(R * (outside ? 0.24 : 0.2))));
    p.setFont(unitFont);
    p.setPen(colours::kInkSecondary);
    const double unitY = outside ? 0.7 : 0.42;
    p.drawText(QRectF(c.x() - R * 0.5, c.y() - R * unitY, R, R * 0.3), Qt::AlignCenter, FUnit);
    // The caption is left out on a dial with R below 40. The unit is always drawn.
    if (!FCaption.isEmpty() && R >= 40) {
        QFont capFont = font();
        capFont.setPixelSize(std::max(9, int(R * (outside ? 0.17 : 0.15))));
        p.setFont(capFont);
        const double capY = outside ? 0.42 : 0.18;
        p.drawText(QRectF(c.x() - R * 0.8, c.y() - R * capY, 1.6 * R, R * 0.24), Qt::AlignCenter, FCaption);
    }
}

// Pointer with a short tail and a hub.
void TPointerGauge::DrawPointer(QPainter& p, const GaugeLayout& layout) const
{
    const double R = layout.R;
    const QPointF c = layout.Centre;
    // PointerAngle maps the value onto the scale. Per the header, the pointer stops at the scale
    // ends.
    const double a = pointerAngle();
    QPainterPath needle;
    const double half = std::max(1.0, R * 0.022);
    const QPointF tip = Polar(c, a, R * 0.97);
    const QPointF tail = Polar(c, a + 180, R * 0.14);
    const QPointF left = Polar(c, a + 90, half);
    const QPointF right = Polar(c, a - 90, half);
    // The needle is a kite: tip, one side, tail, other side. Its half-width is never below 1 px.
    needle.moveTo(tip);
    needle.lineTo(left);
    needle.lineTo(tail);
    needle.lineTo(right);
    needle.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colours::kInk);
    p.drawPath(needle);
    p.setBrush(colours::kInk);
    // The hub is drawn last and covers the point where the kite's sides meet.
    p.drawEllipse(c, R * 0.065, R * 0.065);
}

// The value below the dial, number large, unit small and lighter.
void TPointerGauge::DrawValue(QPainter& p, const GaugeLayout& layout) const
{
    const bool outside = layout.Outside;
    const double R = layout.R;
    const QPointF c = layout.Centre;
    QFont valFont = font();
    valFont.setPixelSize(std::max(10, int(R * (outside ? 0.3 : 0.25))));
    valFont.setBold(true);
    QFont valUnitFont = font();
    valUnitFont.setPixelSize(std::max(8, int(R * (outside ? 0.2 : 0.17))));
    const QString num = valueText();
    const QFontMetricsF vfm(valFont);
    const QFontMetricsF ufm(valUnitFont);
    // Fixed width for the number ("000.0"), so the line does not move as digits change.
    const double numW = std::max(vfm.horizontalAdvance(QStringLiteral("000.0")), vfm.horizontalAdvance(num));
    const double gap = R * 0.05;
    const double unitW = ufm.horizontalAdvance(FUnit);
    const double total = numW + gap + unitW;
    const double baseline = c.y() + R * (outside ? 0.14 : 0.1) + vfm.ascent();
    // Number, gap and unit together are centred on the dial's centre.
    const double x0 = c.x() - total / 2;
    p.setFont(valFont);
    p.setPen(colours::kInk);
    // The number is right-aligned inside the reserved width, so its last digit stays in place.
    p.drawText(QPointF(x0 + numW - vfm.horizontalAdvance(num), baseline), num);
    p.setFont(valUnitFont);
    p.setPen(colours::kInkSecondary);
    p.drawText(QPointF(x0 + numW + gap, baseline), FUnit);
}

TPointerGauge* MakeInputVoltageGauge(QWidget* parent)
{
    auto* g = new TPointerGauge(parent);
    // The scale stays at whatever GaugeScale default FScale holds; only sections and unit are set
    // here.
    g->setSections(InputVoltageSections());
    g->setUnit(QStringLiteral("V"));
    return g;
}

TPointerGauge* MakeOutputVoltageGauge(QWidget* parent)
{
    auto* g = new TPointerGauge(parent);
    g->setSections(OutputVoltageSections());
    g->setUnit(QStringLiteral("V"));
    return g;
}

}  // namespace pellor
