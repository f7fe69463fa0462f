#pragma once
// Draws a unit's node on two lines: its name, and below it the state the node text carries
// after the name, so a long name never pushes the state out of sight.
#include <QStyledItemDelegate>

namespace pellor {

// Item data role holding a unit node's plain name; page nodes have none.
constexpr int kNodeNameRole = Qt::UserRole + 1;
// Item data role holding a unit node's UnitState as an int.
constexpr int kNodeStateRole = Qt::UserRole + 2;

class TTreeNodeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The state part of a node text "name  (state)"; empty when the text is the name alone.
QString NodeStateText(const QString& nodeText, const QString& name);

}  // namespace pellor
