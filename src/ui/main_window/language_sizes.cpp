/*
 * Fixes a widget's width or height to the largest size hint it reports across the given texts, so
 * the layout does not move when the text changes.
 */
#include "ui/main_window/language_sizes.h"

#include <QWidget>

namespace pellor {

namespace {

QSize LargestHint(QWidget* widget, const std::function<void(const QString&)>& setText, const QStringList& texts)
{
    // The widget is polished first so its style sheet font counts in the hints. Its text is left
    // empty at the end, for the caller to set the real text afterwards.
    widget->ensurePolished();
    QSize largest;
    for (const QString& t : texts) {
        setText(t);
        largest = largest.expandedTo(widget->sizeHint());
    }
    setText(QString());
    return largest;
}

}  // namespace

void HoldWidthForTexts(QWidget* widget, const std::function<void(const QString&)>& setText, const QStringList& texts)
{
    widget->setFixedWidth(LargestHint(widget, setText, texts).width());
}

void HoldHeightForTexts(QWidget* widget, const std::function<void(const QString&)>& setText, const QStringList& texts)
{
    widget->setFixedHeight(LargestHint(widget, setText, texts).height());
}

}  // namespace pellor
