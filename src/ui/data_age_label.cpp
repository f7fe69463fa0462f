#include "ui/data_age_label.h"

#include "ui/common/pick_text.h"

#include <QDateTime>

namespace pellor {

namespace {

// Rounds over the listed units that may go by without an answer before the values count as old.
constexpr uint32_t kRoundsBeforeOld = 3;

}  // namespace

bool DataIsOld(const DeviceRecord& rec, uint32_t pollRounds)
{
    // The round the unit answered in is under way or done; three more without an answer make it old.
    return rec.RepliedAt != 0 && pollRounds - rec.RepliedRound > kRoundsBeforeOld;
}

QString DataAgeText(const DeviceRecord& rec, bool old, TLanguage language)
{
    const QString time = rec.RepliedAt != 0
                             ? QDateTime::fromSecsSinceEpoch(rec.RepliedAt).toString(QStringLiteral("hh:mm:ss"))
                             : QString::fromUtf8("\u2014");
    const TText& text = old ? TText{"Updated %1 (old)", "更新于 %1（已过时）"} : TText{"Updated %1", "更新于 %1"};
    return PickText(text, language).arg(time);
}

TDataAgeLabel::TDataAgeLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblDataAge"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TDataAgeLabel::Show(const DeviceRecord& rec, uint32_t pollRounds, TLanguage language)
{
    const bool old = DataIsOld(rec, pollRounds);
    const QString text = DataAgeText(rec, old, language);
    if (text != this->text()) {
        setText(text);
        setAccessibleName(text);
    }
    if (old != FOld || styleSheet().isEmpty()) {
        FOld = old;
        // The warning tone of the window's status lines.
        setStyleSheet(old ? QStringLiteral("color: #6b4300; background: #fdf0d5; padding: 0 4px;")
                          : QStringLiteral("color: palette(window-text); padding: 0 4px;"));
    }
}

}  // namespace pellor
