/*
 * Gives each unit state an icon and each tone a colour. Online, Alarm and NotYetRead reuse the
 * tree's node icons. Every other state is painted on request on a 16-unit grid, each in its own
 * shape. A painted icon is drawn to whatever rectangle it is asked for, and the pen widths scale
 * with the grid unit.
 */
#include "ui/overview/unit_state_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

#include "ui/common/painted_icons.h"
#include "ui/common/palette.h"
#include "ui/main_window/refresh_rules.h"

namespace pellor {

namespace {

// Glyphs are drawn on a 16-unit grid in the square centred in the icon's rectangle.
struct TGrid
{
    explicit TGrid(const QRectF& r)
    {
        // The smaller side sets the grid, so glyphs stay square. For example, a 32×20 rectangle at
        // 0,0 gives s = 20, u = 1.25 and origin (6, 0).
        const qreal s = std::min(r.width(), r.height());
        origin = QPointF(r.center().x() - s / 2, r.center().y() - s / 2);
        u = s / 16;
    }
    QPointF At(qreal x, qreal y) const { return origin + QPointF(x * u, y * u); }
    QRectF Box(qreal x1, qreal y1, qreal x2, qreal y2) const { return QRectF(At(x1, y1), At(x2, y2)); }
    QPen Pen(const QColor& colour, qreal width) const
    {
        // The width is in grid units, so strokes thicken as the icon grows.
        QPen pen(colour, width * u);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
    QPointF origin;
    qreal u = 1;
};

void PaintLost(QPainter& p, const TGrid& g)
{
    // A red disc with a cross: the unit no longer answers.
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Alarm);
    p.drawEllipse(g.Box(1, 1, 15, 15));
    p.setPen(g.Pen(Qt::white, 2.0));
    p.drawLine(g.At(5.2, 5.2), g.At(10.8, 10.8));
    p.drawLine(g.At(10.8, 5.2), g.At(5.2, 10.8));
}

void PaintBattery(QPainter& p, const TGrid& g, const QColor& colour, bool test)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(g.Box(0.8, 4, 13.6, 13), 1.6 * g.u, 1.6 * g.u);
    // The small rectangle on the right is the battery's terminal.
    p.drawRect(g.Box(13.6, 6.5, 15.4, 10.5));
    p.setPen(g.Pen(Qt::white, 1.8));
    if (test) {
        // A tick across the cell: a check under way.
        QPainterPath tick;
        tick.moveTo(g.At(4, 8.6));
        tick.lineTo(g.At(6.3, 10.8));
        tick.lineTo(g.At(10.6, 6.2));
        // Without clearing the brush, the coloured brush would fill the open tick path.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        return;
    }
    // Minus and plus: the battery delivers.
    p.drawLine(g.At(3.2, 8.5), g.At(6, 8.5));
    p.drawLine(g.At(8.4, 8.5), g.At(11.4, 8.5));
    // The vertical stroke at x 9.9 crosses the middle of the right-hand bar (8.4 to 11.4), which
    // makes it a plus.
    p.drawLine(g.At(9.9, 7), g.At(9.9, 10));
}

void PaintCommError(QPainter& p, const TGrid& g)
{
    // An amber diamond crossed by a broken line: replies are failing.
    QPainterPath diamond;
    diamond.moveTo(g.At(8, 0.8));
    diamond.lineTo(g.At(15.2, 8));
    diamond.lineTo(g.At(8, 15.2));
    diamond.lineTo(g.At(0.8, 8));
    diamond.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Warning);
    p.drawPath(diamond);
    p.setPen(g.Pen(Qt::white, 1.8));
    p.drawLine(g.At(4, 8), g.At(6.8, 8));
    // The gap between x 6.8 and 9.2 is the break in the line.
    p.drawLine(g.At(9.2, 8), g.At(12, 8));
}

void PaintOutputOff(QPainter& p, const TGrid& g)
{
    // An amber disc with the power symbol: the output is switched off.
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Warning);
    p.drawEllipse(g.Box(1, 1, 15, 15));
    p.setPen(g.Pen(Qt::white, 1.7));
    p.setBrush(Qt::NoBrush);
    // Qt takes angles in sixteenths of a degree. The arc starts at 120° and spans 300°, ending at
    // 60°, which leaves a gap at the top around 90°.
    p.drawArc(g.Box(4.4, 4.6, 11.6, 11.8), 120 * 16, 300 * 16);
    // The vertical stroke of the power symbol goes down through the arc's gap.
    p.drawLine(g.At(8, 3.6), g.At(8, 8.2));
}

void PaintBypass(QPainter& p, const TGrid& g)
{
    // An amber square with a path that goes round the block: the load on the bypass.
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Warning);
    p.drawRoundedRect(g.Box(1, 1, 15, 15), 2.5 * g.u, 2.5 * g.u);
    p.setPen(g.Pen(Qt::white, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    // The path rises, crosses the top and comes down to an arrowhead at (13, 11), going round the
    // block drawn below.
    path.moveTo(g.At(3, 11));
    path.lineTo(g.At(3, 5));
    path.lineTo(g.At(13, 5));
    path.lineTo(g.At(13, 11));
    p.drawPath(path);
    p.drawLine(g.At(11, 9), g.At(13, 11));
    p.drawLine(g.At(15, 9), g.At(13, 11));
    p.drawRect(g.Box(6, 9, 10, 12));
}

}  // namespace

QIcon UnitStateIcon(UnitState state)
{
    switch (state) {
    case UnitState::Online:
        return NodeIcon(kImageNormal);
    case UnitState::Alarm:
        return NodeIcon(kImageAlarm);
    case UnitState::NotYetRead:
        return NodeIcon(kImageOffline);
    default:
        break;
    }
    // The lambda captures the state by value, so it can paint the icon again later without the
    // caller.
    return PaintedIcon([state](QPainter& p, const QRectF& r, QIcon::Mode) {
        const TGrid g(r);
        switch (state) {
        case UnitState::Lost:
            PaintLost(p, g);
            break;
        case UnitState::OnBattery:
            PaintBattery(p, g, Palette::Warning, false);
            break;
        case UnitState::BatteryTest:
            PaintBattery(p, g, Palette::Info, true);
            break;
        case UnitState::CommError:
            PaintCommError(p, g);
            break;
        case UnitState::OutputOff:
            PaintOutputOff(p, g);
            break;
        // Only OnBypass reaches here: the other states are handled above or have already returned
        // a node icon.
        default:
            PaintBypass(p, g);
            break;
        }
    });
}

QColor ToneColour(StateTone tone)
{
    switch (tone) {
    case StateTone::Normal:
        return Palette::Normal;
    case StateTone::Warning:
        return Palette::Warning;
    case StateTone::Alarm:
        return Palette::Alarm;
    case StateTone::Info:
        return Palette::Info;
    case StateTone::Unknown:
        break;
    }
    // Unknown, as well as any value not listed, takes the no-communication colour.
    return Palette::NoComm;
}

}  // namespace pellor
