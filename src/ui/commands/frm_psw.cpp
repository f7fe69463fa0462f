/*
 * A small modal password dialog. Ask builds one on the stack and runs it. btnOKClick passes each
 * entry to a TPasswordAttempts member, whose verdict decides whether to accept, allow another try
 * or give up. An event filter turns Enter in the edit box into a move to OK. After a wrong entry a
 * Yes box appears. The dialog ends Accepted only on an accepted entry, and is rejected on giving
 * up or on Cancel.
 */
#include "ui/commands/frm_psw.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "state/user_params.h"
#include "ui/commands/command_boxes.h"
#include "ui/commands/command_texts.h"
#include "ui/common/pick_text.h"

namespace pellor {

namespace {
// Limits the entry to 10 characters and also sets the edit's width, in widths of W.
constexpr int kMaxPasswordLength = 10;
} // namespace

bool TfrmPSW::Ask(QWidget* parent)
{
    // Each call makes a new dialog and with it a new attempts member.
    TfrmPSW prompt(parent);
    return prompt.exec() == QDialog::Accepted;
}

TfrmPSW::TfrmPSW(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPSW"));
    setWindowTitle(PickText({"Input Password", "输入密码"}));

    edtPSW = new QLineEdit(this);
    edtPSW->setObjectName(QStringLiteral("edtPSW"));
    edtPSW->setMaxLength(kMaxPasswordLength);
    edtPSW->setAccessibleName(QString::fromUtf8(Pick(kCommandTexts).PasswordName));
    // The filter lets eventFilter see Enter before the line edit does.
    edtPSW->installEventFilter(this);

    btnOK = new QPushButton(PickText({"OK", "确定"}), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancle = new QPushButton(PickText({"Cancle", "取消"}), this);
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmPSW::btnOKClick);
    connect(btnCancle, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(12);
    column->addWidget(edtPSW);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancle);
    column->addLayout(buttons);
    // With a W 8 px wide, the edit is at least 80 px wide.
    edtPSW->setMinimumWidth(edtPSW->fontMetrics().horizontalAdvance(QLatin1Char('W')) * kMaxPasswordLength);
    // The size is fixed at the layout's hint, so the prompt cannot be resized.
    setFixedSize(sizeHint());
    edtPSW->setFocus();
}

bool TfrmPSW::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtPSW && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the box only moves on to OK; Enter there presses it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOK->setFocus(Qt::TabFocusReason);
            // Returning true consumes the key, so it reaches neither the edit nor the dialog's
            // default-button handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPSW::btnOKClick()
{
    const TPasswordAttempts::Verdict verdict = FAttempts.Submit(edtPSW->text().toStdString());
    if (verdict == TPasswordAttempts::Verdict::Accepted) {
        accept();
        return;
    }
    const TCommandTexts& t = Pick(kCommandTexts);
    ShowYesBox(this, windowTitle(), QString::fromUtf8(t.PasswordInvalid), t);
    // Any verdict other than Accepted or GiveUp leaves the prompt open for another try once the
    // box is closed.
    if (verdict == TPasswordAttempts::Verdict::GiveUp)
        reject();
}

} // namespace pellor
