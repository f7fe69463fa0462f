/*
 * The remote control dialog: two radio items in a button group pick on or off. btnSure checks the
 * port and, for off, asks a default-No question before queueing the command for the selected unit.
 * Texts are refreshed whenever the window becomes active. The window closes itself on losing
 * activation unless FAsking shows that one of its own boxes took the focus. RefusePortClosed
 * reports a closed port on the status line and in a message box.
 */
#include "ui/commands/frm_turn_on.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "state/control_commands.h"
#include "state/user_params.h"
#include "equipment/equipment_selection.h"
#include "ui/commands/command_boxes.h"
#include "ui/commands/command_status_line.h"
#include "ui/commands/command_texts.h"
#include "ui/plain_message.h"

namespace pellor {

namespace {
// These are the button ids in the group, so checkedId() maps straight back to the item.
constexpr int kOnItem = 0;
constexpr int kOffItem = 1;
} // namespace

TfrmTrunOn::TfrmTrunOn(std::function<bool()> portOpen, QWidget* parent)
    : QDialog(parent), FPortOpen(std::move(portOpen))
{
    setObjectName(QStringLiteral("frmTrunOn"));

    pnl1 = new QLabel(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setProperty("role", "heading");
    pnl1->setAlignment(Qt::AlignCenter);

    rg1 = new QGroupBox(this);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg1->setProperty("untitled", true);
    FItems = new QButtonGroup(this);
    auto* items = new QHBoxLayout(rg1);
    // Each radio gets its id in the group; neither is checked at the start.
    for (int i : {kOnItem, kOffItem}) {
        auto* item = new QRadioButton(rg1);
        item->setObjectName(QStringLiteral("rg1Item%1").arg(i));
        FItems->addButton(item, i);
        items->addWidget(item);
    }

    btnSure = new QPushButton(this);
    btnSure->setObjectName(QStringLiteral("btnSure"));
    connect(btnSure, &QPushButton::clicked, this, &TfrmTrunOn::btnSureClick);

    FStatus = new TCommandStatusLine(this);
    FStatus->setFixedWidth(280);
    FStatus->setMinimumHeight(fontMetrics().lineSpacing() * 2 + 4);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    column->addWidget(pnl1);
    column->addWidget(rg1);
    column->addWidget(btnSure, 0, Qt::AlignHCenter);
    column->addWidget(FStatus);
    // Sets the texts once before the first show.
    FormActivate();
}

const TCommandTexts& TfrmTrunOn::Texts() const
{
    // This window reads any stored language other than 0 as Chinese.
    return Pick(kCommandTexts, Language != 0 ? TLanguage::Chinese : TLanguage::English);
}

void TfrmTrunOn::FormActivate()
{
    const TCommandTexts& t = Texts();
    setWindowTitle(QString::fromUtf8(t.ControlCaption));
    pnl1->setText(QString::fromUtf8(t.ControlPanel));
    FItems->button(kOnItem)->setText(QString::fromUtf8(t.OnItem));
    FItems->button(kOffItem)->setText(QString::fromUtf8(t.OffItem));
    btnSure->setText(QString::fromUtf8(t.SureButton));
}

void TfrmTrunOn::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only activation changes matter here; other change events go to the base class alone.
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        FormActivate();
    else if (!FAsking && isVisible())
        close();
}

void TfrmTrunOn::btnSureClick()
{
    const int item = FItems->checkedId();
    // checkedId() is -1 while no item is picked, so the click does nothing until one is chosen.
    if (item != kOnItem && item != kOffItem)
        return;
    const TCommandTexts& t = Texts();
    const uint8_t address = GetSelDevAddr();
    if (!PortOpen()) {
        RefusePortClosed(address);
        return;
    }
    // Off at address 0 is queued without the question.
    if (item == kOffItem && address != 0) {
        // FAsking stops the loss of focus to the question box from closing the window.
        FAsking = true;
        // One arg() call, so a "%2" inside a unit's name stays text.
        const QString question =
            QString::fromUtf8(t.TurnOffQuestion).arg(ListedUnitName(address), QString::number(address));
        const bool yes = AskYesNoDefaultNo(this, windowTitle(), question, t);
        FAsking = false;
        if (!yes)
            return;
    }
    // Asked again: the port may have gone while the question was open.
    const TQueueResult result = QueueTurnOnOff(address, item == kOnItem, PortOpen());
    // A closed port is refused the same way as at the first check; any other result goes to the
    // status line.
    if (result == TQueueResult::PortClosed)
        RefusePortClosed(address);
    else
        FStatus->ShowResult(result, address, t);
}

bool TfrmTrunOn::PortOpen() const
{
    return FPortOpen && FPortOpen();
}

void TfrmTrunOn::RefusePortClosed(uint8_t address)
{
    const TCommandTexts& t = Texts();
    FStatus->ShowResult(TQueueResult::PortClosed, address, t);
    // The box takes the focus; that is no reason for the window to close.
    FAsking = true;
    ShowPlainMessage(this, QString::fromUtf8(t.PortClosed));
    FAsking = false;
}

} // namespace pellor
