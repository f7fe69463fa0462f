/*
 * Draws unit nodes, the ones carrying kNodeNameRole, on two lines: the name in a heavier weight
 * and, below it, the state taken from the node text; every other node gets the default painting.
 * The style still paints the background, selection and focus frame, while the icon and both text
 * lines are drawn by hand on top. sizeHint makes unit nodes two lines tall and caps every node's
 * width.
 */
#include "ui/main_window/tree_node_delegate.h"

#include <QApplication>
#include <QPainter>

#include "ui/common/palette.h"

namespace pellor {

QString NodeStateText(const QString& nodeText, const QString& name)
{
    // Example: text "UPS1  (Online)" with name "UPS1" gives the prefix "UPS1  (" of 7 characters,
    // so mid(7, 14 - 7 - 1) returns "Online"; text that does not start with the prefix or end with
    // ')' gives an empty state.
    const QString prefix = name + QStringLiteral("  (");
    if (!nodeText.startsWith(prefix) || !nodeText.endsWith(QLatin1Char(')')))
        return {};
    return nodeText.mid(prefix.size(), nodeText.size() - prefix.size() - 1);
}

void TTreeNodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant name = index.data(kNodeNameRole);
    if (!name.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Text and icon are cleared in the copy so the style draws only the item's background,
    // highlight and focus frame; drawing them here as well would print the single-line text under
    // the two hand-drawn lines.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    opt.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect r = option.rect.adjusted(2, 2, -2, -2);
    const int iconSide = opt.decorationSize.height();
    // The icon is a square of the decoration height, centred vertically inside the rect shrunk by
    // 2 px on each side.
    const QRect iconRect(r.left(), r.top() + (r.height() - iconSide) / 2, iconSide, iconSide);
    index.data(Qt::DecorationRole).value<QIcon>().paint(painter, iconRect);

    const bool selected = option.state & QStyle::State_Selected;
    const QFontMetrics fm(option.font);
    const QRect textRect = r.adjusted(iconSide + 6, 0, 0, 0);
    const int line = fm.lineSpacing();
    // The two text lines together are centred vertically in the same shrunk rect.
    const int top = r.top() + (r.height() - 2 * line) / 2;

    // save and restore keep the font and pen changes below from reaching the next item painted
    // with this painter.
    painter->save();
    QFont nameFont = option.font;
    nameFont.setWeight(QFont::DemiBold);
    painter->setFont(nameFont);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : Palette::Ink);
    const QString shownName = QFontMetrics(nameFont).elidedText(name.toString(), Qt::ElideRight, textRect.width());
    painter->drawText(QRect(textRect.left(), top, textRect.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                      shownName);
    painter->setFont(option.font);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : Palette::Quiet);
    const QString state = fm.elidedText(NodeStateText(text, name.toString()), Qt::ElideRight, textRect.width());
    painter->drawText(QRect(textRect.left(), top + line, textRect.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                      state);
    painter->restore();
}

QSize TTreeNodeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Two line spacings plus 8 px leave room for the 2 px inset on each side that paint uses, with
    // a little to spare.
    if (index.data(kNodeNameRole).isValid())
        size.setHeight(2 * QFontMetrics(option.font).lineSpacing() + 8);
    // Elided text never needs a horizontal scroll bar.
    size.setWidth(std::min(size.width(), 120));
    return size;
}

}  // namespace pellor
