// Renders the password prompt, the battery test and the remote control windows with their
// message boxes and status lines, in English and Chinese, into PNG files:
//   dialog-shots [out-folder]            (default /tmp/pellor-shots/dialogs)
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>

#include "state/command_queue.h"
#include "state/user_params.h"
#include "equipment/equipment_list.h"
#include "equipment/equipment_selection.h"
#include "shot_helpers.h"
#include "ui/commands/frm_psw.h"
#include "ui/commands/frm_test.h"
#include "ui/commands/frm_turn_on.h"

using namespace pellor;

namespace {

// Set in main from StartShots. Every Save writes into it, including saves made from timer
// callbacks.
QString g_out;

using shots::Settle;

void Save(QWidget* w, const QString& name)
{
    shots::SaveGrab(w, g_out, name);
}

void Show(QWidget* w, const QString& name)
{
    w->show();
    Settle(150);
    Save(w, name);
}

// Clicks a button; the message box it opens is saved and then answered with the button whose
// text is answer (or closed).
void ClickAndShootBox(QAbstractButton* button, const QString& name, const QString& answer = {})
{
    // The timer is started before the click because the click may open a modal box that runs its
    // own event loop. The timer fires inside that loop, and if the active modal widget is not a
    // QMessageBox it only logs the name.
    QTimer::singleShot(300, [name, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            std::fprintf(stderr, "no box for %s\n", qPrintable(name));
            return;
        }
        Save(box, name);
        // A button whose text equals answer is clicked. If none matches, which is the usual case
        // for the default empty answer, the box is closed.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == answer)
                return b->click();
        box->close();
    });
    button->click();
}

template <typename T> T* Child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QString::fromLatin1(name));
}

void Shots(uint8_t lang, const QString& tag)
{
    Language = lang;
    ClearCommandQueue();
    EquipmentSelection.FSelItem = 1;
    EquipmentSelection.FSelDevAddr = 12;
    // The Yes label has to match the language, since boxes are answered by button text.
    const QString yes = QString::fromUtf8(lang == 1 ? "是" : "Yes");

    TfrmPSW psw;
    // The box that the OK click opens is saved as password-invalid and answered with Yes.
    Child<QLineEdit>(&psw, "edtPSW")->setText(QStringLiteral("ZNA20"));
    Show(&psw, QStringLiteral("password-") + tag);
    ClickAndShootBox(Child<QPushButton>(&psw, "btnOK"), QStringLiteral("password-invalid-") + tag, yes);
    psw.hide();

    TFrmTest test([] { return true; });
    Show(&test, QStringLiteral("battery-test-") + tag);
    Child<QPushButton>(&test, "Button1")->click();
    // The steps run in order: the first Button1 click gives the queued shot, TakePendingCommand
    // gives the sent shot, and a second click followed by DropPendingCommands gives the dropped
    // shot.
    Show(&test, QStringLiteral("battery-test-queued-") + tag);
    TakePendingCommand();
    Settle(300);
    Save(&test, QStringLiteral("battery-test-sent-") + tag);
    Child<QPushButton>(&test, "Button1")->click();
    DropPendingCommands(TCommandDrop::PortClosed);
    Settle(300);
    Save(&test, QStringLiteral("battery-test-dropped-") + tag);
    // 70000 goes into Edit1, and the box the click opens is saved and then closed, because no
    // answer is given.
    Child<QLineEdit>(&test, "Edit1")->setText(QStringLiteral("70000"));
    ClickAndShootBox(Child<QPushButton>(&test, "Button1"), QStringLiteral("battery-test-invalid-") + tag);
    EquipmentSelection = TEquipmentSelection{};
    Child<QPushButton>(&test, "Button2")->click();
    Show(&test, QStringLiteral("battery-test-no-unit-") + tag);
    test.hide();

    EquipmentSelection.FSelItem = 1;
    EquipmentSelection.FSelDevAddr = 12;
    TfrmTrunOn control([] { return true; });
    Show(&control, QStringLiteral("remote-control-") + tag);
    // rg1Item1 is checked before btnSure, and the question box is answered Yes before the queued
    // shot.
    Child<QRadioButton>(&control, "rg1Item1")->setChecked(true);
    ClickAndShootBox(Child<QPushButton>(&control, "btnSure"),
                     QStringLiteral("remote-control-off-question-") + tag, yes);
    Show(&control, QStringLiteral("remote-control-queued-") + tag);
    control.hide();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_out = shots::StartShots(app, QStringLiteral("/tmp/pellor-shots/dialogs"), false);

    // The single entry's address 12 is the same as the FSelDevAddr that Shots selects.
    EquipmentList.Entries[0].Address = 12;
    EquipmentList.Entries[0].Name = MakeEquipmentName("UPS-B2 Server Room");
    EquipmentList.Count = 1;
    PortInfo.Protocol = 2;

    Shots(0, QStringLiteral("en"));
    Shots(1, QStringLiteral("zh"));
    std::printf("%s\n", qPrintable(g_out));
    return 0;
}
