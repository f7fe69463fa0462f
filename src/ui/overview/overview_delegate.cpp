/*
 * Paints plain overview cells itself from a cache of prepared QStaticText, and hands every other
 * case to QStyledItemDelegate. paint gives the style any cell that is selected, focused or being
 * edited, and any text wider than its room. Otherwise it places the icon and text where the style
 * would and draws the cached layout. LaidOut keeps one hash of texts for a single font and drops
 * all of it when the font changes or the hash reaches 2048 entries.
 */
#include "ui/overview/overview_delegate.h"

#include <QApplication>
#include <QPainter>
#include <cmath>

namespace pellor {

namespace {

// Words kept laid out before they are all let go: a day of clock times would otherwise pile up.
constexpr qsizetype kMostTextsKept = 2048;

}  // namespace

void TOverviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The selected row and the focused cell are a handful of cells: the style draws them as it
    // draws every item view's. A plain cell is the style's icon and text, drawn here from kept
    // layouts at the places the style gives them.
    const QStyle::State plain = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    // Any state held in plain sends the cell to the style.
    if (option.state & plain) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // This margin is kept on each side of both the icon's room and the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;

    QRect textRect = option.rect;
    QIcon icon;
    QRect iconRect;
    const QVariant decoration = index.data(Qt::DecorationRole);
    const bool enabled = option.state & QStyle::State_Enabled;
    const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
    if (decoration.canConvert<QIcon>()) {
        icon = qvariant_cast<QIcon>(decoration);
        const QSize size = icon.actualSize(option.decorationSize, mode, QIcon::Off);
        // The icon's room is its width plus a margin on each side, at full cell height. A 16 px
        // icon with a margin of 3 takes 22 px, and the text starts after that, plus one more
        // margin.
        const QRect room(option.rect.x(), option.rect.y(), size.width() + 2 * margin, option.rect.height());
        iconRect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, room);
        textRect.setLeft(room.right() + 1);
    }
    textRect.adjust(margin, 0, -margin, 0);
    // Empty text has no layout, so such a cell gets only its icon.
    const QStaticText* laidOut = text.isEmpty() ? nullptr : &LaidOut(text, option.font);
    if (laidOut && laidOut->size().width() > textRect.width()) {
        // Too wide: the style wraps or elides it.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (!icon.isNull())
        icon.paint(painter, iconRect, Qt::AlignCenter, mode, QIcon::Off);
    if (!laidOut)
        return;
    const QSizeF size = laidOut->size();
    const QVariant foreground = index.data(Qt::ForegroundRole);
    QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
    // An enabled cell in a window that is not active takes the Inactive colours.
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    // A ForegroundRole brush takes precedence over the palette's text colour.
    const QColor ink = foreground.canConvert<QBrush>() ? qvariant_cast<QBrush>(foreground).color()
                                                       : option.palette.color(group, QPalette::Text);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    // The model may give the alignment as Qt::Alignment or as a plain integer; anything else keeps
    // left and vertically centred.
    if (alignment.metaType() == QMetaType::fromType<Qt::Alignment>())
        align = alignment.value<Qt::Alignment>();
    else if (alignment.isValid())
        align = Qt::Alignment(alignment.toInt());
    // Swaps left and right for right-to-left layouts before x is worked out.
    align = QStyle::visualAlignment(option.direction, align);
    qreal x = textRect.x();
    if (align & Qt::AlignRight)
        x = textRect.x() + textRect.width() - size.width();
    else if (align & Qt::AlignHCenter)
        x = textRect.x() + (textRect.width() - size.width()) / 2;
    const int lineHeight = int(std::ceil(size.height()));
    // Centres vertically on the height rounded up to whole pixels.
    const int y = textRect.y() + (textRect.height() - lineHeight) / 2;
    if (painter->font() != option.font)
        painter->setFont(option.font);
    painter->setPen(ink);
    painter->drawStaticText(QPointF(x, y), *laidOut);
}

const QStaticText& TOverviewDelegate::LaidOut(const QString& text, const QFont& font) const
{
    // Instead of evicting single entries, the whole cache is dropped on a font change or at the
    // limit, then refilled in the new font.
    if (font != FFont || FTexts.size() >= kMostTextsKept) {
        FTexts.clear();
        FFont = font;
    }
    auto found = FTexts.find(text);
    if (found == FTexts.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        // Prepared with the identity transform and the cell font, so drawing needs no new layout.
        laidOut.prepare(QTransform(), font);
        found = FTexts.insert(text, laidOut);
    }
    // The reference is only good until the next call, which may clear or grow the hash; paint uses
    // it before calling again.
    return found.value();
}

}  // namespace pellor
