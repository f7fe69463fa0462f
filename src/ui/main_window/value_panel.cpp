/*
 * Builds a framed panel of three labels: a caption-sized title on top and, in a centred row below
 * it, the value number and its unit sharing a baseline. The constructor measures the sample once
 * to fix the number label's width in FNumberRoom and keeps the number font. SetNumber stores the
 * text and ShowNumber fits it into that width, shrinking the font or eliding it, so neighbouring
 * panels never shift as values change. SetTitle keeps the raw title but shows a cleaned copy, and
 * SetUnit only ever widens the unit label.
 */
#include "ui/main_window/value_panel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/main_window/main_texts.h"
#include "ui/common/palette.h"

namespace pellor {

TValuePanel::TValuePanel(const QString& valueName, const QString& titleName, const QString& unit,
                         const QString& sample, int numberPointSize, int titleLines, QWidget* parent)
    : QFrame(parent), FTitleLabel(new QLabel(this)), FNumberLabel(new QLabel(this)), FUnitLabel(new QLabel(unit, this))
{
    setObjectName(valueName + QStringLiteral("Panel"));
    setProperty("valuePanel", true);
    FTitleLabel->setObjectName(titleName);
    FNumberLabel->setObjectName(valueName);
    FUnitLabel->setObjectName(valueName + QStringLiteral("Unit"));

    FTitleLabel->setTextFormat(Qt::PlainText);
    FTitleLabel->setWordWrap(titleLines > 1);
    FTitleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FTitleLabel->setProperty("role", "caption");
    QFont titleFont = font();
    // The title is half a point smaller than the panel's own font.
    titleFont.setPointSizeF(titleFont.pointSizeF() - 0.5);
    FTitleLabel->setFont(titleFont);
    const QFontMetrics titleMetrics(FTitleLabel->font());
    // Reserves every title line even when the text fits on one, so panels made with the same
    // titleLines line up: a line spacing of 15 and two lines give 32 px.
    FTitleLabel->setFixedHeight(titleMetrics.lineSpacing() * titleLines + 2);

    QFont numberFont = font();
    numberFont.setPointSize(numberPointSize);
    numberFont.setWeight(QFont::DemiBold);
    FNumberLabel->setFont(numberFont);
    FNumberLabel->setTextFormat(Qt::PlainText);
    FNumberLabel->setAlignment(Qt::AlignRight | Qt::AlignBaseline);
    FNumberLabel->setProperty("role", "number");
    FNumberFont = numberFont;
    // Two pixels of slack past the sample, for example 40 px for "000.0" gives a room of 42; wider
    // numbers are handled by ShowNumber.
    FNumberRoom = QFontMetrics(numberFont).horizontalAdvance(sample) + 2;
    FNumberLabel->setFixedWidth(FNumberRoom);

    QFont unitFont = font();
    // Sixty percent of the number size by integer division, never below 8 points: 20 gives 12,
    // while 12 gives 7 and so 8.
    unitFont.setPointSize(std::max(8, numberPointSize * 6 / 10));
    unitFont.setWeight(QFont::Normal);
    FUnitLabel->setFont(unitFont);
    FUnitLabel->setTextFormat(Qt::PlainText);
    FUnitLabel->setAlignment(Qt::AlignLeft | Qt::AlignBaseline);
    FUnitLabel->setProperty("role", "unit");
    // Four pixels of slack past the unit text; SetUnit may widen this later but never narrows it.
    FUnitLabel->setFixedWidth(QFontMetrics(unitFont).horizontalAdvance(unit) + 4);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Equal stretches on both sides keep the number and unit together in the middle of the row.
    row->addStretch(1);
    row->addWidget(FNumberLabel, 0, Qt::AlignBaseline);
    row->addWidget(FUnitLabel, 0, Qt::AlignBaseline);
    row->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(0);
    column->addWidget(FTitleLabel);
    column->addLayout(row);

    // FNumber starts empty, so this always reaches ShowNumber and the panel shows "0" until a
    // value arrives.
    SetNumber(QStringLiteral("0"));
}

void TValuePanel::SetTitle(const QString& title)
{
    // The raw title, markup included, is what Title() returns.
    FTitle = title;
    QString shown = title;
    shown.remove(QString::fromLatin1(kCentreMarkup));
    // "Voltage - P" stays together when the title needs two lines.
    shown.replace(QStringLiteral(" - "), QStringLiteral("\u00A0-\u2060\u00A0"));
    FTitleLabel->setText(shown);
}

void TValuePanel::SetNumber(const QString& number)
{
    // Skips work when the text is unchanged; an empty label always goes through, so a value that
    // matches but was never shown still reaches it.
    if (FNumber == number && !FNumberLabel->text().isEmpty())
        return;
    FNumber = number;
    ShowNumber();
}

void TValuePanel::ShowNumber()
{
    // A right-aligned label clips on the left, and "100000.0" would read as "00000.0".
    const int wide = QFontMetrics(FNumberFont).horizontalAdvance(FNumber);
    QFont font = FNumberFont;
    QString shown = FNumber;
    // Starts from the proportional size rounded down to half a point, then steps down by 0.5 down
    // to the floor of half the size, but at least 6 points. For 20 pt, room 42 and width 60, it
    // tries 14.0, then 13.5, and so on down to 10. If the text still does not fit at the floor, it
    // is elided at that size.
    if (wide > FNumberRoom) {
        const qreal smallest = std::max<qreal>(6.0, FNumberFont.pointSizeF() / 2);
        qreal size = std::floor(FNumberFont.pointSizeF() * FNumberRoom / wide * 2) / 2;
        for (;; size -= 0.5) {
            font.setPointSizeF(std::max(size, smallest));
            if (QFontMetrics(font).horizontalAdvance(FNumber) <= FNumberRoom)
                break;
            if (size <= smallest) {
                shown = QFontMetrics(font).elidedText(FNumber, Qt::ElideRight, FNumberRoom);
                break;
            }
        }
    }
    // Sets the font only when it differs, so a number that fits leaves the label's font alone.
    if (FNumberLabel->font() != font)
        FNumberLabel->setFont(font);
    FNumberLabel->setText(shown);
    // The tooltip holds the full number whenever it was shrunk or cut, and is cleared when it
    // shows as-is.
    FNumberLabel->setToolTip(font == FNumberFont && shown == FNumber ? QString() : FNumber);
}

QString TValuePanel::Number() const
{
    return FNumber;
}

QString TValuePanel::Unit() const
{
    return FUnitLabel->text();
}

void TValuePanel::SetUnit(const QString& unit)
{
    FUnitLabel->setText(unit);
    const int width = QFontMetrics(FUnitLabel->font()).horizontalAdvance(unit) + 4;
    // Only grows: a shorter unit keeps the wider width the label already has.
    if (width > FUnitLabel->width())
        FUnitLabel->setFixedWidth(width);
}

}  // namespace pellor
