/*
 * A label that shows the outcome of queueing a control command. For a queued command it polls the
 * shared command state every 100 ms until the command is no longer pending, then reports it as
 * sent or gives the drop reason. ShowResult stores the texts and address that CheckSent later
 * reads. Each text change also sets a tone property and re-polishes the label so the style sheet's
 * tone rules take effect.
 */
#include "ui/commands/command_status_line.h"

#include <QStyle>

#include "ui/commands/command_texts.h"

namespace pellor {

namespace {
// Fast enough that "sent" follows within a poll tick, cheap enough to leave running.
constexpr int kFollowMs = 100;
} // namespace

TCommandStatusLine::TCommandStatusLine(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblCommandStatus"));
    setProperty("role", "commandStatus");
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    FFollow.setInterval(kFollowMs);
    connect(&FFollow, &QTimer::timeout, this, &TCommandStatusLine::CheckSent);
}

void TCommandStatusLine::ShowResult(TQueueResult result, uint8_t address, const TCommandTexts& texts)
{
    // A new result stops the follow of any earlier command, so only the latest one is reported.
    FFollow.stop();
    // Only a pointer is kept, so the texts must outlive the follow; the Pick results the callers
    // pass come from static tables.
    FTexts = &texts;
    FAddress = address;
    switch (result) {
    case TQueueResult::Queued:
        Show(QString::fromUtf8(texts.Queued).arg(address), "info");
        FFollow.start();
        break;
    case TQueueResult::PortClosed:
        Show(QString::fromUtf8(texts.PortClosed), "warning");
        break;
    case TQueueResult::NoUnitSelected:
        Show(QString::fromUtf8(texts.NoUnitSelected), "warning");
        break;
    case TQueueResult::NotModbus:
        Show(QString::fromUtf8(texts.NotModbus), "warning");
        break;
    }
}

void TCommandStatusLine::Show(const QString& text, const char* tone)
{
    setText(text);
    setProperty("tone", QString::fromLatin1(tone));
    // The tone is a style property; the style sheet reads it only when re-polished.
    style()->unpolish(this);
    style()->polish(this);
}

void TCommandStatusLine::CheckSent()
{
    // While the command is still pending the timer keeps running and the check repeats on the next
    // tick.
    if (ControlCommandPending())
        return;
    FFollow.stop();
    // TCommandDrop::None means the command left the queue normally, so it is reported as sent.
    switch (ControlCommandDropped()) {
    case TCommandDrop::PortClosed:
        Show(QString::fromUtf8(FTexts->DroppedPortClosed).arg(FAddress), "warning");
        break;
    case TCommandDrop::TooLate:
        Show(QString::fromUtf8(FTexts->DroppedTooLate).arg(FAddress), "warning");
        break;
    case TCommandDrop::None:
        Show(QString::fromUtf8(FTexts->Sent).arg(FAddress), "normal");
        break;
    }
}

} // namespace pellor
