#pragma once
// What an opaque widget's cached picture starts from: its ancestors' painting beneath it, so
// rounded corners and margins show what they would if Qt painted the parents first.
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QList>

class QWidget;

namespace pellor {

// A picture of the widget's size at its pixel ratio holding what its ancestors paint beneath it:
// each ancestor from the window down to the parent, without its children. Transparent for a
// widget that is a window of its own.
QPixmap BackdropPicture(const QWidget& widget);

// Where the widget sits and how large its ancestors are: a backdrop stays right while this
// stays the same.
struct BackdropPlace
{
    QPoint inWindow;
    QList<QSize> ancestors;
    bool operator==(const BackdropPlace&) const = default;
};
BackdropPlace PlaceOf(const QWidget& widget);

}  // namespace pellor
