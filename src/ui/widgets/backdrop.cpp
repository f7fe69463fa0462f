#include "ui/widgets/backdrop.h"

#include <QRegion>
#include <QWidget>

namespace pellor {

namespace {

QList<QWidget*> AncestorsFromTheWindow(const QWidget& widget)
{
    QList<QWidget*> chain;
    for (QWidget* w = widget.parentWidget(); w != nullptr; w = w->parentWidget()) {
        chain.prepend(w);
        if (w->isWindow())
            break;
    }
    return chain;
}

}  // namespace

QPixmap BackdropPicture(const QWidget& widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    QPixmap into(widget.size() * ratio);
    into.setDevicePixelRatio(ratio);
    into.fill(Qt::transparent);
    // Rendering the window with its children would paint the widget itself, and an opaque
    // widget is cut out of its parents' painting; one ancestor at a time avoids both. Only the
    // window is asked for its background: the others paint one when they would on screen.
    const QList<QWidget*> chain = AncestorsFromTheWindow(widget);
    for (QWidget* w : chain)
        w->render(&into, QPoint(), QRegion(QRect(widget.mapTo(w, QPoint(0, 0)), widget.size())),
                  w == chain.first() ? QWidget::RenderFlags(QWidget::DrawWindowBackground) : QWidget::RenderFlags());
    return into;
}

BackdropPlace PlaceOf(const QWidget& widget)
{
    BackdropPlace place;
    const QList<QWidget*> chain = AncestorsFromTheWindow(widget);
    if (!chain.isEmpty())
        place.inWindow = widget.mapTo(chain.first(), QPoint(0, 0));
    for (const QWidget* w : chain)
        place.ancestors.append(w->size());
    return place;
}

}  // namespace pellor
