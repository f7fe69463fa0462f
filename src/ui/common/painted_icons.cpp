/*
 * Builds QIcons whose pixels come from a painting function rather than from image files, so one
 * drawing serves every size and pixel ratio. Each public maker wraps a lambda in
 * TPaintedIconEngine. When Qt asks that engine to paint, it saves the painter, turns on
 * antialiasing and calls the lambda with the target rectangle and the icon mode. Pixmaps are made
 * by painting into a transparent pixmap of the asked size times the scale. The glyph painters fit
 * their drawing into the largest centred square of the rectangle and place every point on a
 * 16-unit grid, or a 64-unit grid for the application icon. Of the drawings here, only the tool
 * glyphs change with the Disabled mode.
 */
#include "ui/common/painted_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <functional>

#include "ui/common/palette.h"

namespace pellor {

namespace {

using PaintFn = std::function<void(QPainter&, const QRectF&, QIcon::Mode)>;

// Paints on demand, so the icons stay sharp at a pixel ratio of 2 and in any size.
class TPaintedIconEngine : public QIconEngine
{
public:
    // The painting function is moved in; clone() builds a new engine from a copy of it, so each
    // clone holds its own std::function and its own copies of what it captured.
    explicit TPaintedIconEngine(PaintFn paint) : FPaint(std::move(paint)) {}

    // save and restore keep the antialiasing hint and the pens and brushes the glyph sets from
    // leaking into the caller's painter; the icon state is ignored because no drawing has an on or
    // off variant.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        FPaint(*painter, QRectF(rect), mode);
        painter->restore();
    }

    // Forwards with scale 1.0 so a plain request and a scaled one go through one drawing path.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The pixmap has size times scale device pixels while its device pixel ratio keeps the painter
    // in logical coordinates: 16x16 at scale 2 gives 32x32 pixels, with the glyph drawn once in a
    // 16x16 rectangle at full resolution. The fill comes first because a new QPixmap's contents
    // are undefined.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // Qt may copy icons and delete their engines separately, so a clone needs its own engine
    // holding the same function.
    QIconEngine* clone() const override { return new TPaintedIconEngine(FPaint); }

private:
    PaintFn FPaint;
};

// The QIcon takes ownership of the engine it is given.
QIcon Painted(PaintFn fn)
{
    return QIcon(new TPaintedIconEngine(std::move(fn)));
}

// A square of side s centred in r, in which the glyphs are drawn on a 16-unit grid.
QRectF Square(const QRectF& r)
{
    // A 24x16 rectangle at the origin gives s = 16 and a square running from x = 4 to 20 and y = 0
    // to 16.
    const qreal s = std::min(r.width(), r.height());
    return QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
}

// The width is given in grid units: with the default 1.6 and a 32-pixel square (u = 2), the line
// is 3.2 pixels wide. Round caps make drawPoint produce a round dot as wide as the pen, which
// several glyphs use for their dots.
QPen GlyphPen(qreal unit, QColor colour, qreal width = 1.6)
{
    QPen pen(colour, width * unit);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QColor ToolColour(QIcon::Mode mode)
{
    return mode == QIcon::Disabled ? Palette::Disabled : Palette::Ink;
}

// A grey disc inset 1.5 units with a rim darker than its fill, and a white dash across the middle.
void PaintOffline(QPainter& p, const QRectF& r)
{
    const QRectF sq = Square(r);
    const qreal u = sq.width() / 16;
    p.setPen(GlyphPen(u, Palette::NoComm.darker(130), 1.2));
    p.setBrush(Palette::NoComm);
    p.drawEllipse(sq.adjusted(1.5 * u, 1.5 * u, -1.5 * u, -1.5 * u));
    // A dash: nothing known about the unit.
    p.setPen(GlyphPen(u, Qt::white, 2.0));
    p.drawLine(QPointF(sq.left() + 5 * u, sq.center().y()), QPointF(sq.right() - 5 * u, sq.center().y()));
}

// A green disc inset 1 unit with a white tick made of two strokes.
void PaintNormal(QPainter& p, const QRectF& r)
{
    const QRectF sq = Square(r);
    const qreal u = sq.width() / 16;
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Normal);
    p.drawEllipse(sq.adjusted(1 * u, 1 * u, -1 * u, -1 * u));
    p.setPen(GlyphPen(u, Qt::white, 2.0));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(sq.left() + 4.5 * u, sq.top() + 8.5 * u);
    tick.lineTo(sq.left() + 7 * u, sq.top() + 11 * u);
    tick.lineTo(sq.left() + 11.5 * u, sq.top() + 5.5 * u);
    p.drawPath(tick);
}

// A red triangle stroked in its own red 1 unit wide, which rounds its corners, with a white
// exclamation mark.
void PaintAlarm(QPainter& p, const QRectF& r)
{
    const QRectF sq = Square(r);
    const qreal u = sq.width() / 16;
    QPainterPath triangle;
    triangle.moveTo(sq.left() + 8 * u, sq.top() + 1 * u);
    triangle.lineTo(sq.left() + 15.5 * u, sq.top() + 14.5 * u);
    triangle.lineTo(sq.left() + 0.5 * u, sq.top() + 14.5 * u);
    triangle.closeSubpath();
    p.setPen(GlyphPen(u, Palette::Alarm, 1.0));
    p.setBrush(Palette::Alarm);
    p.drawPath(triangle);
    p.setPen(GlyphPen(u, Qt::white, 2.0));
    p.drawLine(QPointF(sq.left() + 8 * u, sq.top() + 5.5 * u), QPointF(sq.left() + 8 * u, sq.top() + 9.5 * u));
    // The mark's dot is a single point drawn with the 2-unit round pen.
    p.drawPoint(QPointF(sq.left() + 8 * u, sq.top() + 12.2 * u));
}

// A white sheet whose top right corner is cut off by 3 units, outlined in the quiet grey, with
// three grey lines across it.
void PaintPage(QPainter& p, const QRectF& r)
{
    const QRectF sq = Square(r);
    const qreal u = sq.width() / 16;
    QPainterPath sheet;
    sheet.moveTo(sq.left() + 3.5 * u, sq.top() + 1.5 * u);
    sheet.lineTo(sq.left() + 9.5 * u, sq.top() + 1.5 * u);
    sheet.lineTo(sq.left() + 12.5 * u, sq.top() + 4.5 * u);
    sheet.lineTo(sq.left() + 12.5 * u, sq.top() + 14.5 * u);
    sheet.lineTo(sq.left() + 3.5 * u, sq.top() + 14.5 * u);
    sheet.closeSubpath();
    p.setPen(GlyphPen(u, Palette::Quiet, 1.1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setPen(GlyphPen(u, Palette::Quiet, 1.0));
    for (qreal y : {7.0, 9.5, 12.0})
        p.drawLine(QPointF(sq.left() + 5.5 * u, sq.top() + y * u), QPointF(sq.left() + 10.5 * u, sq.top() + y * u));
}

// at() maps grid coordinates to pixels: in a 32-pixel square at the origin, u is 2 and at(8, 8) is
// (16, 16). Every glyph is stroked 1.4 units wide in the colour chosen from the mode.
void PaintTool(QPainter& p, const QRectF& r, QIcon::Mode mode, ToolGlyph glyph)
{
    const QRectF sq = Square(r);
    const qreal u = sq.width() / 16;
    auto at = [&](qreal x, qreal y) { return QPointF(sq.left() + x * u, sq.top() + y * u); };
    const QColor ink = ToolColour(mode);
    p.setPen(GlyphPen(u, ink, 1.4));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case ToolGlyph::SoftwareParameters: {
        // A serial plug: the port and its settings.
        p.drawRoundedRect(QRectF(at(2, 4.5), at(14, 11.5)), 2 * u, 2 * u);
        for (qreal x : {5.0, 8.0, 11.0})
            p.drawPoint(at(x, 7));
        for (qreal x : {6.5, 9.5})
            p.drawPoint(at(x, 9));
        break;
    }
    // Both language glyphs share one globe: a circle, an equator and a narrower ellipse as a
    // meridian.
    case ToolGlyph::Chinese:
    case ToolGlyph::English: {
        p.drawEllipse(QRectF(at(2, 2), at(14, 14)));
        p.drawLine(at(2, 8), at(14, 8));
        p.drawEllipse(QRectF(at(5.5, 2), at(10.5, 14)));
        break;
    }
    case ToolGlyph::EventLog: {
        p.drawRoundedRect(QRectF(at(2.5, 1.5), at(13.5, 14.5)), 1.2 * u, 1.2 * u);
        for (qreal y : {5.0, 8.0, 11.0}) {
            p.drawPoint(at(5, y));
            p.drawLine(at(7, y), at(11.5, y));
        }
        break;
    }
    case ToolGlyph::DataLog: {
        p.drawLine(at(2, 14), at(14, 14));
        p.drawLine(at(2, 2), at(2, 14));
        QPainterPath trend;
        trend.moveTo(at(3.5, 11));
        trend.lineTo(at(6.5, 7));
        trend.lineTo(at(9, 9.5));
        trend.lineTo(at(13.5, 4));
        p.drawPath(trend);
        break;
    }
    // Three lines with a knob on each; the knobs are filled so the lines do not show through them,
    // with the window colour in Disabled mode and white otherwise.
    case ToolGlyph::LogSetting: {
        for (qreal y : {4.0, 8.0, 12.0})
            p.drawLine(at(2, y), at(14, y));
        p.setBrush(mode == QIcon::Disabled ? Palette::Window : QColor(Qt::white));
        p.drawEllipse(at(5, 4), 1.6 * u, 1.6 * u);
        p.drawEllipse(at(10.5, 8), 1.6 * u, 1.6 * u);
        p.drawEllipse(at(7, 12), 1.6 * u, 1.6 * u);
        break;
    }
    // A circle with a stem; the dot above it is drawn after the pen is widened to 2 units.
    case ToolGlyph::About: {
        p.drawEllipse(QRectF(at(1.5, 1.5), at(14.5, 14.5)));
        p.drawLine(at(8, 7), at(8, 11.5));
        p.setPen(GlyphPen(u, ink, 2.0));
        p.drawPoint(at(8, 4.6));
        break;
    }
    // An open bracket on the left and an arrow pointing out of it to the right.
    case ToolGlyph::Exit: {
        p.drawLine(at(9, 2.5), at(3, 2.5));
        p.drawLine(at(3, 2.5), at(3, 13.5));
        p.drawLine(at(3, 13.5), at(9, 13.5));
        p.drawLine(at(6.5, 8), at(14, 8));
        p.drawLine(at(11, 5), at(14, 8));
        p.drawLine(at(11, 11), at(14, 8));
        break;
    }
    }
}

}  // namespace

// Lets code outside this file supply its own painting function to the same engine.
QIcon PaintedIcon(IconPainter paint)
{
    return Painted(std::move(paint));
}

// Any image other than 1, 2 or 3, negative values included, is drawn as offline.
QIcon NodeIcon(int image)
{
    switch (image) {
    case 1:
        return Painted([](QPainter& p, const QRectF& r, QIcon::Mode) { PaintNormal(p, r); });
    case 2:
        return Painted([](QPainter& p, const QRectF& r, QIcon::Mode) { PaintAlarm(p, r); });
    case 3:
        return Painted([](QPainter& p, const QRectF& r, QIcon::Mode) { PaintPage(p, r); });
    default:
        return Painted([](QPainter& p, const QRectF& r, QIcon::Mode) { PaintOffline(p, r); });
    }
}

// The glyph is captured by value, so the icon keeps it after this call returns.
QIcon ToolIcon(ToolGlyph glyph)
{
    return Painted([glyph](QPainter& p, const QRectF& r, QIcon::Mode mode) { PaintTool(p, r, mode, glyph); });
}

// Here u is the side of the square divided by 64, so the coordinates below run from 0 to 64.
QIcon AppIcon()
{
    // The same drawing as the desktop icon file: a cabinet with a sine wave over a battery.
    return Painted([](QPainter& p, const QRectF& r, QIcon::Mode) {
        const QRectF sq = Square(r);
        const qreal u = sq.width() / 64;
        auto at = [&](qreal x, qreal y) { return QPointF(sq.left() + x * u, sq.top() + y * u); };
        QLinearGradient back(at(0, 0), at(0, 64));
        back.setColorAt(0, QColor(0x2b, 0x4c, 0x63));
        back.setColorAt(1, QColor(0x16, 0x2b, 0x3a));
        p.setPen(Qt::NoPen);
        p.setBrush(back);
        // A rounded square filled with a vertical gradient, with the white wave stroked 4.5 units
        // wide.
        p.drawRoundedRect(QRectF(at(2, 2), at(62, 62)), 12 * u, 12 * u);
        QPen wave(QColor(0xf4, 0xf7, 0xfa), 4.5 * u);
        wave.setCapStyle(Qt::RoundCap);
        p.setPen(wave);
        p.setBrush(Qt::NoBrush);
        QPainterPath sine;
        sine.moveTo(at(12, 24));
        sine.cubicTo(at(19, 8), at(25, 8), at(32, 24));
        sine.cubicTo(at(39, 40), at(45, 40), at(52, 24));
        p.drawPath(sine);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3f, 0xb9, 0x50));
        // The green body is 30 by 14 units, with a small green rectangle on its right side; the
        // last rectangle is painted over the body's left end in the dark gradient colour.
        p.drawRoundedRect(QRectF(at(16, 40), at(46, 54)), 2.5 * u, 2.5 * u);
        p.drawRect(QRectF(at(46, 44), at(50, 50)));
        p.setBrush(QColor(0x16, 0x2b, 0x3a));
        p.drawRect(QRectF(at(19, 43), at(24, 51)));
    });
}

}  // namespace pellor
