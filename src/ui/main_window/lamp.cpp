#include "ui/main_window/lamp.h"

#include <QPainter>

#include "ui/main_window/palette.h"

namespace pellor {

TLamp::TLamp(const QString& name, const QString& letters, QWidget* parent) : QWidget(parent), FLetters(letters)
{
    setObjectName(name);
    setFixedSize(sizeHint());
}

void TLamp::SetLit(bool lit)
{
    if (lit == FLit)
        return;
    FLit = lit;
    update();
}

QSize TLamp::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(fm.height() + 6 + fm.horizontalAdvance(QStringLiteral("WW")), fm.height() + 6);
}

void TLamp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = height() - 8;
    const QRectF bulb(3, (height() - d) / 2, d, d);
    if (FLit) {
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
    p.setPen(FLit ? Palette::Ink : Palette::Quiet);
    p.drawText(QRectF(bulb.right() + 4, 0, width() - bulb.right() - 4, height()), Qt::AlignVCenter | Qt::AlignLeft,
               FLetters);
}

}  // namespace pellor
