/*
 * A tool-bar lamp is drawn as a round bulb with its letters beside it. It keeps two cached
 * pictures, dark and lit, so painting is a single pixmap copy. SetLit only asks for a repaint when
 * the state changes. Picture rebuilds a look from the backdrop beneath the lamp when it is missing
 * or stale. Changes of font, style, palette, parent or backdrop place drop both cached looks.
 */
#include "ui/main_window/lamp.h"

#include <QEvent>
#include <QPainter>

#include "ui/common/palette.h"
#include "ui/widgets/backdrop.h"

namespace pellor {

TLamp::TLamp(const QString& name, const QString& letters, QWidget* parent) : QWidget(parent), FLetters(letters)
{
    setObjectName(name);
    // The size is fixed once, from the font at construction. Later font changes redraw the lamp
    // but do not resize it.
    setFixedSize(sizeHint());
    // Each picture starts from what the tool bar paints beneath the lamp, so a blink repaints the
    // lamp alone and not the tool bar and window behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, parent != nullptr);
}

void TLamp::SetLit(bool lit)
{
    // Setting the same state again schedules no repaint.
    if (lit == FLit)
        return;
    FLit = lit;
    update();
}

QSize TLamp::sizeHint() const
{
    const QFontMetrics fm(font());
    // The width is the bulb area (font height + 6) plus the width of "WW". For example, a font
    // height of 16 gives 22 pixels high and 22 + advance("WW") wide.
    return QSize(fm.height() + 6 + fm.horizontalAdvance(QStringLiteral("WW")), fm.height() + 6);
}

void TLamp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, Picture(FLit));
}

void TLamp::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The opaque-paint attribute is tied to having a parent, because without one there is no tool
    // bar to paint beneath the lamp.
    if (event->type() == QEvent::ParentChange)
        setAttribute(Qt::WA_OpaquePaintEvent, parentWidget() != nullptr);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        FPictures[0] = FPictures[1] = QPixmap();
}

const QPixmap& TLamp::Picture(bool lit)
{
    // The tool bar beneath changes with the place and the sizes around the lamp.
    if (BackdropPlace place = PlaceOf(*this); place != FPlace) {
        FPlace = std::move(place);
        FPictures[0] = FPictures[1] = QPixmap();
    }
    QPixmap& picture = FPictures[lit ? 1 : 0];
    const qreal ratio = devicePixelRatioF();
    // A cached look is also redrawn when the screen's pixel ratio or the lamp's size no longer
    // matches it.
    if (picture.isNull() || picture.devicePixelRatio() != ratio || picture.deviceIndependentSize() != QSizeF(size())) {
        picture = BackdropPicture(*this);
        QPainter p(&picture);
        p.setFont(font());
        DrawLamp(p, lit);
    }
    return picture;
}

void TLamp::DrawLamp(QPainter& p, bool lit) const
{
    p.setRenderHint(QPainter::Antialiasing);
    // The bulb is 8 pixels shorter than the lamp, 3 pixels from the left edge and centred
    // vertically. For example, at a height of 22 the diameter is 14 and the top is 4.
    const qreal d = height() - 8;
    const QRectF bulb(3, (height() - d) / 2, d, d);
    if (lit) {
        QRadialGradient glow(bulb.center(), d * 0.75, bulb.center() - QPointF(d * 0.2, d * 0.2));
        glow.setColorAt(0, Palette::Normal.lighter(160));
        glow.setColorAt(1, Palette::Normal);
        p.setPen(QPen(Palette::Normal.darker(130), 1));
        p.setBrush(glow);
    } else {
        p.setPen(QPen(Palette::NoComm, 1));
        p.setBrush(Palette::Window);
    }
    p.drawEllipse(bulb);
    p.setPen(lit ? Palette::Ink : Palette::Quiet);
    // The letters fill the rest of the width, starting 4 pixels right of the bulb and centred
    // vertically.
    p.drawText(QRectF(bulb.right() + 4, 0, width() - bulb.right() - 4, height()), Qt::AlignVCenter | Qt::AlignLeft,
               FLetters);
}

}  // namespace pellor
