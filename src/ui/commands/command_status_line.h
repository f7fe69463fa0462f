#pragma once
// The status line of a command window: says a command is queued for a unit, then that it was
// sent once the codec took it from the queue or that it was dropped (the port closed, or it
// could not go out in time), or why nothing was queued.
#include <QLabel>
#include <QTimer>

#include "state/control_commands.h"

namespace pellor {

struct TCommandTexts;

class TCommandStatusLine : public QLabel
{
    Q_OBJECT
public:
    explicit TCommandStatusLine(QWidget* parent);

    // Reports the outcome of a queueing; a queued command is then followed until it is sent.
    void ShowResult(TQueueResult result, uint8_t address, const TCommandTexts& texts);

private:
    void Show(const QString& text, const char* tone);
    void CheckSent();

    QTimer FFollow;
    uint8_t FAddress = 0;
    const TCommandTexts* FTexts = nullptr;
};

} // namespace pellor
