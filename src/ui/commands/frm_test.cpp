/*
 * The battery test dialog. Start parses the time and queues a test, and cancel queues a test of 0
 * seconds. Both go through QueueBatteryTest with the selected unit's address, whether the port's
 * protocol takes commands, and the port state from the injected callback; the status line then
 * follows the command. Key presses in the edit pass through TestTimeKeyAllowed. A language change
 * re-applies the texts.
 */
#include "ui/commands/frm_test.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "protocol/protocol_kind.h"
#include "state/control_commands.h"
#include "state/user_params.h"
#include "equipment/equipment_selection.h"
#include "ui/commands/command_boxes.h"
#include "ui/commands/command_status_line.h"
#include "ui/commands/command_texts.h"
#include "ui/commands/test_time_keys.h"
#include "ui/plain_message.h"
#include "ui/common/language_change.h"

namespace pellor {

TFrmTest::TFrmTest(std::function<bool()> portOpen, QWidget* parent)
    : QDialog(parent), FPortOpen(std::move(portOpen))
{
    setObjectName(QStringLiteral("FrmTest"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The test time starts at 60 seconds.
    Edit1 = new QLineEdit(QStringLiteral("60"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight);
    // Room for the largest time the register holds.
    Edit1->setFixedWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("888888")) + 16);
    Edit1->installEventFilter(this);
    Label1->setBuddy(Edit1);

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &TFrmTest::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmTest::Button2Click);

    FStatus = new TCommandStatusLine(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(12);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(Label1);
    timeRow->addWidget(Edit1);
    timeRow->addStretch(1);
    column->addLayout(timeRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    column->addLayout(buttons);
    column->addWidget(FStatus);

    // Sized for the longer language so switching never clips a text.
    const QFontMetrics fm = fontMetrics();
    // A fixed width of 300 px and room for two lines keep the dialog from resizing when a longer
    // status text appears.
    const int statusWidth = 300;
    FStatus->setFixedWidth(statusWidth);
    FStatus->setMinimumHeight(fm.lineSpacing() * 2 + 4);
    // Sets the texts before the first show; changeEvent repeats this on a language switch.
    ApplyLanguage();
}

void TFrmTest::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Texts are redone only when LanguageSwitched reports a switch against FShownLanguage.
    if (LanguageSwitched(event, FShownLanguage))
        ApplyLanguage();
}

void TFrmTest::ApplyLanguage()
{
    const TCommandTexts& t = Pick(kCommandTexts);
    setWindowTitle(QString::fromUtf8(t.TestCaption));
    Label1->setText(QString::fromUtf8(t.TestTimeLabel));
    Button1->setText(QString::fromUtf8(t.TestButton));
    Button2->setText(QString::fromUtf8(t.CancelTestButton));
}

bool TFrmTest::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        return !TestTimeKeyAllowed(*static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void TFrmTest::Button1Click()
{
    // When ParseTestTime rejects the text there is no value; a warning is shown and nothing is
    // queued.
    const std::optional<uint16_t> seconds = ParseTestTime(Edit1->text().toStdString());
    if (!seconds) {
        ShowWarningBox(this, windowTitle(), QString::fromUtf8(Pick(kCommandTexts).InvalidTestTime));
        return;
    }
    QueueTest(*seconds);
}

void TFrmTest::Button2Click()
{
    // Cancelling is sent as a test time of 0.
    QueueTest(0);
}

void TFrmTest::QueueTest(uint16_t seconds)
{
    const uint8_t address = GetSelDevAddr();
    const TCommandTexts& t = Pick(kCommandTexts);
    // An empty callback counts as a closed port instead of throwing std::bad_function_call.
    const TQueueResult result = QueueBatteryTest(address, seconds, ProtocolTraitsOf(PortInfo.Protocol).TakesCommands,
                                                 FPortOpen && FPortOpen());
    FStatus->ShowResult(result, address, t);
    // A closed port is reported twice: on the status line and in a message box.
    if (result == TQueueResult::PortClosed)
        ShowPlainMessage(this, QString::fromUtf8(t.PortClosed));
}

} // namespace pellor
