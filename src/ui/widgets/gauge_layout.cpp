#include "ui/widgets/gauge_layout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellor {

namespace {

constexpr double kPad = 3;
constexpr int kMinNumberPx = 8;  // smaller figures are not read at arm's length

QPointF Polar(QPointF centre, double angleDeg, double radius)
{
    const double a = angleDeg * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

// Dial centre and radius for a face, with the share of the height the dial and the value line
// below it take (above: from the top of the numbers to the centre).
QPointF CentreFor(QSizeF face, double R, bool outside)
{
    const double h = face.height() - 2 * kPad;
    const double usedH = (outside ? 1.84 : 1.56) * R;
    const double above = (outside ? 1.32 : 1.03) * R;
    return {face.width() / 2.0, kPad + (h - usedH) / 2.0 + above};
}

std::vector<GaugeNumber> NumberBoxes(const GaugeScale& scale, QPointF c, double R, bool outside,
                                     const QFontMetricsF& fm)
{
    std::vector<GaugeNumber> numbers;
    for (double v : MajorTickValues(scale)) {
        const QString t = QString::number(v, 'f', 0);
        const double a = ScaleAngle(scale, v);
        const double tw = fm.horizontalAdvance(t);
        // Off the ticks by half the text's extent along the radius, so wide numbers at the ends
        // keep the same gap as narrow ones at the top.
        const double rad = std::abs(std::cos(a * std::numbers::pi / 180));
        const double extent = (rad * tw + (1 - rad) * fm.ascent()) / 2 + 1;
        const double reach = outside ? R * 1.1 + extent : R * 0.77 - extent;
        const QPointF at = Polar(c, a, reach);
        numbers.push_back({t, QRectF(at.x() - tw / 2 - 1, at.y() - fm.ascent() / 2 - 1, tw + 2, fm.ascent() + 2)});
    }
    return numbers;
}

bool Disjoint(const std::vector<GaugeNumber>& numbers)
{
    for (std::size_t i = 0; i < numbers.size(); ++i)
        for (std::size_t j = i + 1; j < numbers.size(); ++j)
            if (numbers[i].Box.intersects(numbers[j].Box))
                return false;
    return true;
}

}  // namespace

GaugeLayout LayoutGauge(QSizeF face, const QFont& font, const GaugeScale& scale)
{
    const double w = face.width() - 2 * kPad;
    const double h = face.height() - 2 * kPad;
    const QRectF inner(kPad, kPad, w, h);

    // Outside the scale line the pointer never reaches a number; take the largest dial for
    // which every number fits in the face without touching another.
    for (double R = std::min(w / 2.95, h / 1.84); R >= 18; R -= 0.5) {
        QFont f = font;
        const int px = std::max(kMinNumberPx, int(R * 0.2));
        f.setPixelSize(px);
        const QPointF c = CentreFor(face, R, true);
        std::vector<GaugeNumber> numbers = NumberBoxes(scale, c, R, true, QFontMetricsF(f));
        const bool inside = std::all_of(numbers.begin(), numbers.end(),
                                        [&](const GaugeNumber& n) { return inner.contains(n.Box); });
        if (inside && Disjoint(numbers))
            return {c, R, true, px, std::move(numbers)};
    }

    // A face too small for that: numbers inside, placed in symmetric pairs from the ends
    // inwards, a pair that would run into a number already placed left out.
    GaugeLayout layout;
    layout.R = std::max(10.0, std::min(w / 2.04, h / 1.56));
    layout.Centre = CentreFor(face, layout.R, false);
    layout.NumberPx = std::max(8, int(layout.R * 0.17));
    QFont f = font;
    f.setPixelSize(layout.NumberPx);
    const std::vector<GaugeNumber> all = NumberBoxes(scale, layout.Centre, layout.R, false, QFontMetricsF(f));
    auto fits = [&](const QRectF& r) {
        return std::none_of(layout.Numbers.begin(), layout.Numbers.end(),
                            [&](const GaugeNumber& n) { return n.Box.intersects(r); });
    };
    for (std::size_t i = 0, j = all.size() - 1; i <= j && j < all.size(); ++i, --j) {
        if (!fits(all[i].Box) || !fits(all[j].Box) || (i != j && all[i].Box.intersects(all[j].Box)))
            continue;
        layout.Numbers.push_back(all[i]);
        if (i != j)
            layout.Numbers.push_back(all[j]);
        if (j == 0)
            break;
    }
    return layout;
}

}  // namespace pellor
