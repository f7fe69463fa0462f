#pragma once
// Paints the overview's cells as the style would (selection, icon, text, focus frame) but keeps
// each text laid out once: a refresh repaints a few hundred cells of the same few words and
// figures, and laying them out again each time was most of a refresh's cost.
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace pellor {

class TOverviewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The text laid out in the font; kept until the font changes or too many words were kept.
    const QStaticText& LaidOut(const QString& text, const QFont& font) const;

    mutable QHash<QString, QStaticText> FTexts;
    mutable QFont FFont;
};

}  // namespace pellor
