// The password prompt, the battery test window and the remote control window, driven through
// their controls, with the command queue as the witness of what would reach a unit.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "protocol/program_state.h"
#include "state/command_queue.h"
#include "state/control_commands.h"
#include "state/model_name.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "ui/commands/frm_psw.h"
#include "ui/commands/frm_test.h"
#include "ui/commands/frm_turn_on.h"

namespace pellor {
namespace {

using test::TModalScript;

// Looks up a child by object name and records a non-fatal failure naming it when it is missing,
// still returning the result.
template <typename T> T* Find(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The command status line, which both command windows carry under this object name.
QString StatusText(QWidget* w)
{
    return Find<QLabel>(w, "lblCommandStatus")->text();
}

// One modal box as the operator saw it.
struct SeenBox
{
    QString text;
    std::vector<QString> buttons;
    // Empty when the box has no default button.
    QString defaultButton;
};

// A step that notes the box and presses the button with the given text.
TModalScript::Step Answer(std::vector<SeenBox>& seen, const QString& press)
{
    // The step keeps seen by reference, so the vector must outlive the script run.
    return [&seen, press](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // ASSERT inside this void lambda leaves only the step, not the test.
        ASSERT_NE(box, nullptr) << "expected a message box, got " << modal->objectName().toStdString();
        // The text and buttons are taken before any click, while the box still shows them.
        SeenBox s{box->text(), {}, box->defaultButton() ? box->defaultButton()->text() : QString()};
        for (QAbstractButton* b : box->buttons())
            s.buttons.push_back(b->text());
        seen.push_back(s);
        // If no button has the given text, nothing is pressed.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == press)
                TModalScript::Later([b] { b->click(); });
    };
}

// A step that notes a box with one button and presses it, whatever its text in the language.
TModalScript::Step AnswerOnly(std::vector<SeenBox>& seen)
{
    return [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "expected a message box, got " << modal->objectName().toStdString();
        // Used for refusal boxes whose single button's wording changes with the language; a box
        // with more than one button fails the step.
        ASSERT_EQ(box->buttons().size(), 1);
        QAbstractButton* only = box->buttons().front();
        seen.push_back({box->text(), {only->text()}, QString()});
        TModalScript::Later([only] { only->click(); });
    };
}

// A step that types an entry into the password prompt and presses OK.
TModalScript::Step Enter(const QString& entry)
{
    return [entry](QWidget* modal) {
        // The prompt is recognised by its object name, so any other modal here fails the step.
        ASSERT_EQ(modal->objectName(), QStringLiteral("frmPSW"));
        Find<QLineEdit>(modal, "edtPSW")->setText(entry);
        QPushButton* ok = Find<QPushButton>(modal, "btnOK");
        TModalScript::Later([ok] { ok->click(); });
    };
}

void PressKey(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Press and release are sent straight to the given widget, whichever widget has the focus.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

class CommandWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::App();
        ResetProgramState();
        PortInfo.Protocol = 2;
        testing::ListUnit(0, 7, "North %2 Hall"); // a name with a place marker in it
        EquipmentList.Count = 1;
        EquipmentSelection.FSelItem = 1;
        EquipmentSelection.FSelDevAddr = 7;
    }
    void TearDown() override { ResetProgramState(); }

    // Assigning a default-built selection clears the chosen item and address.
    void SelectNoUnit() { EquipmentSelection = TEquipmentSelection{}; }

    // Tests set this to false to play a closed port; the windows read it through port each time
    // they check.
    bool portOpen = true;
    // Captures this, so the fixture must outlive every window given port.
    std::function<bool()> port = [this] { return portOpen; };
};

TEST_F(CommandWindowsTest, PromptGivesUpAfterThreeWrongEntriesAndKeepsTheLast)
{
    // Runs in both languages; the texts of the refusal box and its one button are chosen per
    // language below.
    for (uint8_t language : {0, 1}) {
        Language = language;
        const QString invalid = QString::fromUtf8(language == 1 ? "密码无效" : "Password is invalid.");
        const QString yes = QString::fromUtf8(language == 1 ? "是" : "Yes");
        std::vector<SeenBox> boxes;
        // Three wrong entries, each followed by its refusal box; after the third, the prompt gives
        // up without asking a fourth time.
        TModalScript script({Enter(QStringLiteral("ibn0874")), Answer(boxes, yes),
                             Enter(QStringLiteral("1234")), Answer(boxes, yes),
                             Enter(QStringLiteral(" wrong ")), Answer(boxes, yes)});
        EXPECT_FALSE(TfrmPSW::Ask(nullptr));
        EXPECT_TRUE(script.Done()) << script.StepsRun();
        // ModelName holds the last entry with its spaces trimmed, even though that entry was
        // refused.
        EXPECT_EQ(ModelName, "wrong");
        ASSERT_EQ(boxes.size(), 3u);
        for (const SeenBox& b : boxes) {
            EXPECT_EQ(b.text, invalid);
            EXPECT_EQ(b.buttons, std::vector<QString>{yes}) << "one button only";
        }
    }
}

TEST_F(CommandWindowsTest, PromptAcceptsATrimmedAccessCodeAfterAWrongOne)
{
    std::vector<SeenBox> boxes;
    // The spaces around the accepted code are trimmed before it is judged and stored.
    TModalScript script({Enter(QStringLiteral("nope")), Answer(boxes, QStringLiteral("Yes")),
                         Enter(QStringLiteral("  ZNA208  "))});
    EXPECT_TRUE(TfrmPSW::Ask(nullptr));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(ModelName, "ZNA208");
    // Only one refusal box appears, because the accepted entry brings none.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(CommandWindowsTest, PromptEnterMovesToOkWithoutPressingIt)
{
    TfrmPSW prompt;
    prompt.show();
    auto* edit = Find<QLineEdit>(&prompt, "edtPSW");
    auto* ok = Find<QPushButton>(&prompt, "btnOK");
    edit->setText(QStringLiteral("ZNA208"));
    edit->setFocus();
    // Return in the edit only moves the focus to OK; the prompt stays open and nothing is judged
    // yet.
    PressKey(edit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(prompt.focusWidget(), ok);
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(prompt.result(), QDialog::Rejected);
    EXPECT_EQ(ModelName, "");
    EXPECT_EQ(edit->maxLength(), 10);
    // Enter again, now on OK, presses it.
    PressKey(ok, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(ModelName, "ZNA208");
}

TEST_F(CommandWindowsTest, PromptTextsInBothLanguages)
{
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        Language = language;
        TfrmPSW prompt;
        EXPECT_EQ(prompt.windowTitle(), language ? QStringLiteral("输入密码") : QStringLiteral("Input Password"));
        EXPECT_EQ(Find<QPushButton>(&prompt, "btnOK")->text(), language ? QStringLiteral("确定") : QStringLiteral("OK"));
        EXPECT_EQ(Find<QPushButton>(&prompt, "btnCancle")->text(),
                  language ? QStringLiteral("取消") : QStringLiteral("Cancle"));
    }
    // Language is global, so it is set back to English (0) for what follows.
    Language = 0;
}

TEST_F(CommandWindowsTest, PromptCancleClosesWithoutJudging)
{
    TfrmPSW prompt;
    prompt.show();
    Find<QLineEdit>(&prompt, "edtPSW")->setText(QStringLiteral("ZNA208"));

    // Cancel closes the prompt even with an entry typed; the entry is not judged, so ModelName
    // stays empty.
    Find<QPushButton>(&prompt, "btnCancle")->click();
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(prompt.result(), QDialog::Rejected);
    EXPECT_EQ(ModelName, "");
}

TEST_F(CommandWindowsTest, TestTimeBoxTakesDigitsAndEditingKeysOnly)
{
    TFrmTest window(port);
    window.show();
    auto* edit = Find<QLineEdit>(&window, "Edit1");
    // The box starts at 60 seconds and is cleared, so each key's effect starts from known text.
    EXPECT_EQ(edit->text(), QStringLiteral("60"));
    struct Key
    {
        int key;
        const char* text;
        Qt::KeyboardModifiers mods;
        const char* after;
    };
    edit->clear();
    // Each row gives a key, the text it carries, its modifiers and the box's text afterwards.
    // Digits go in; letters, minus, space and period are dropped; Backspace edits. Left moves the
    // cursor from after the 3 to the start, so the 9 lands in front and gives 93.
    const Key keys[] = {
        {Qt::Key_3, "3", Qt::NoModifier, "3"},
        {Qt::Key_A, "a", Qt::NoModifier, "3"},
        {Qt::Key_Minus, "-", Qt::NoModifier, "3"},
        {Qt::Key_Space, " ", Qt::NoModifier, "3"},
        {Qt::Key_Period, ".", Qt::NoModifier, "3"},
        {Qt::Key_0, "0", Qt::NoModifier, "30"},
        {Qt::Key_Backspace, "\b", Qt::NoModifier, "3"},
        {Qt::Key_A, "\x01", Qt::ControlModifier, "3"}, // select all is not among the four
        {Qt::Key_Left, "", Qt::NoModifier, "3"},
        {Qt::Key_9, "9", Qt::NoModifier, "93"},
    };
    for (const Key& k : keys) {
        PressKey(edit, k.key, QString::fromLatin1(k.text), k.mods);
        EXPECT_EQ(edit->text(), QString::fromLatin1(k.after))
            << "after key " << k.key << " '" << k.text << "'";
    }
    // Cut and paste get through.
    edit->selectAll();
    // Ctrl+X on the selection empties the box, and Ctrl+V then brings the same 93 back from the
    // clipboard.
    PressKey(edit, Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString());
    PressKey(edit, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("93"));
}

TEST_F(CommandWindowsTest, BatteryTestQueuesForTheSelectedUnitAndReportsWhenSent)
{
    TFrmTest window(port);
    window.show();
    Find<QLineEdit>(&window, "Edit1")->setText(QStringLiteral("30"));
    Find<QPushButton>(&window, "Button1")->click();

    // The control slot holds one command: a function 6 write to register 20003 of unit 7, with the
    // test time kept in ControlValue.
    const PendingCommand& slot = CommandQueue[kControlSlot];
    EXPECT_TRUE(ControlCommandPending());
    EXPECT_EQ(slot.Address, 7);
    EXPECT_EQ(slot.Function, 6);
    EXPECT_EQ(slot.Register, 20003);
    EXPECT_EQ(ControlValue, 30);
    EXPECT_EQ(StatusText(&window), QStringLiteral("Command queued for unit 7."));
    // Queuing does not close the window.
    EXPECT_TRUE(window.isVisible());

    // Taking the command as the codec would marks it sent, and the window's status follows through
    // the event loop.
    ASSERT_NE(TakePendingCommand(), nullptr); // what the codec does when it builds the frame
    EXPECT_TRUE(test::ProcessUntil([&] {
        return StatusText(&window) == QStringLiteral("Command sent to unit 7.");
    })) << StatusText(&window).toStdString();

    // Cancel Test uses the same slot and register with the value 0.
    Find<QPushButton>(&window, "Button2")->click();
    EXPECT_EQ(slot.Register, 20003);
    EXPECT_EQ(ControlValue, 0);
    EXPECT_TRUE(ControlCommandPending());
}

TEST_F(CommandWindowsTest, TestTimeThatIsEmptyOrTooLongIsRefused)
{
    // An empty box and two numbers above 65535; the queue is cleared first so a command left from
    // an earlier round cannot hide the check.
    for (const char* text : {"", "70000", "65536"}) {
        ClearCommandQueue();
        TFrmTest window(port);
        window.show();
        Find<QLineEdit>(&window, "Edit1")->setText(QString::fromLatin1(text));
        std::vector<SeenBox> boxes;
        TModalScript script({Answer(boxes, QStringLiteral("OK"))});
        Find<QPushButton>(&window, "Button1")->click();
        ASSERT_EQ(boxes.size(), 1u) << '"' << text << '"';
        EXPECT_EQ(boxes[0].text, QStringLiteral("[Battery Test Time] value is invalid"));
        EXPECT_FALSE(ControlCommandPending()) << '"' << text << '"';
        EXPECT_EQ(ControlValue, 0) << '"' << text << '"';
    }
}

TEST_F(CommandWindowsTest, BatteryTestNeedsModbus)
{
    // Neither protocol 0 nor protocol 1 queues anything; the fixture's protocol 2 does in the
    // other tests.
    for (uint8_t protocol : {0, 1}) {
        PortInfo.Protocol = protocol;
        TFrmTest window(port);
        window.show();
        Find<QPushButton>(&window, "Button1")->click();
        Find<QPushButton>(&window, "Button2")->click();
        EXPECT_FALSE(ControlCommandPending()) << int(protocol);
        // A refused command must not leave the queued text on the status line either.
        EXPECT_FALSE(StatusText(&window).contains(QStringLiteral("queued"))) << int(protocol);
    }
}

TEST_F(CommandWindowsTest, NoUnitSelectedQueuesNothingAndSaysSo)
{
    SelectNoUnit();
    for (uint8_t language : {0, 1}) {
        Language = language;
        const QString say = QString::fromUtf8(language == 1 ? "请先在设备树中选择一台设备。"
                                                            : "Select a unit in the tree first.");

        TFrmTest test(port);
        test.show();
        Find<QPushButton>(&test, "Button1")->click();
        EXPECT_EQ(StatusText(&test), say);
        Find<QPushButton>(&test, "Button2")->click();
        EXPECT_EQ(StatusText(&test), say);

        // Both remote items, on and off, answer the same way when no unit is chosen.
        for (const char* item : {"rg1Item0", "rg1Item1"}) {
            TfrmTrunOn control(port);
            control.show();
            Find<QRadioButton>(&control, item)->setChecked(true);
            // No question is asked for nobody: the click returns without a modal box.
            Find<QPushButton>(&control, "btnSure")->click();
            EXPECT_EQ(StatusText(&control), say) << item;
        }
        EXPECT_FALSE(ControlCommandPending());
    }
}

// With the port not open a command would wait for the next opening, or an automatic reconnect,
// and act with nobody watching: both windows refuse as the setting dialog does.
TEST_F(CommandWindowsTest, PortNotOpenRefusesEveryCommandAsTheSettingDialogDoes)
{
    portOpen = false;
    const QString off = QStringLiteral("Serial Port Off");
    for (uint8_t language : {0, 1}) {
        Language = language;
        std::vector<SeenBox> boxes;
        TFrmTest test(port);
        test.show();
        {
            TModalScript script({AnswerOnly(boxes), AnswerOnly(boxes)});
            Find<QPushButton>(&test, "Button1")->click();
            Find<QPushButton>(&test, "Button2")->click();
        }
        EXPECT_EQ(StatusText(&test), off);

        for (const char* item : {"rg1Item0", "rg1Item1"}) {
            TfrmTrunOn control(port);
            control.show();
            Find<QRadioButton>(&control, item)->setChecked(true);
            {
                // No turn-off question for a command that cannot be sent: the refusal alone.
                TModalScript script({AnswerOnly(boxes)});
                Find<QPushButton>(&control, "btnSure")->click();
            }
            EXPECT_EQ(StatusText(&control), off) << item;
            EXPECT_TRUE(control.isVisible()) << "the refusal is no reason to close";
        }
        // Two boxes come from the test window and one from each remote item: four per language.
        ASSERT_EQ(boxes.size(), 4u);
        for (const SeenBox& b : boxes)
            EXPECT_EQ(b.text, off);
        EXPECT_FALSE(ControlCommandPending());
    }
}

// The port goes while the turn-off question is open: the Yes that follows queues nothing.
TEST_F(CommandWindowsTest, PortLostDuringTheTurnOffQuestionQueuesNothing)
{
    TfrmTrunOn control(port);
    control.show();
    Find<QRadioButton>(&control, "rg1Item1")->setChecked(true);
    std::vector<SeenBox> boxes;
    {
        // The first step closes the port while the turn-off question is up and then answers Yes.
        // The window checks the port again and shows a refusal, which the second step answers.
        TModalScript script({[&](QWidget* modal) {
                                 portOpen = false;
                                 Answer(boxes, QStringLiteral("Yes"))(modal);
                             },
                             AnswerOnly(boxes)});
        Find<QPushButton>(&control, "btnSure")->click();
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Serial Port Off"));
    EXPECT_FALSE(ControlCommandPending());
}

// A queued command the engine drops (the port closed, or it could not go out in ten seconds) is
// reported as dropped, never as sent.
TEST_F(CommandWindowsTest, StatusLineSaysACommandWasDroppedInBothLanguages)
{
    struct Case
    {
        uint8_t language;
        TCommandDrop reason;
        const char* text;
    };
    const Case cases[] = {
        {0, TCommandDrop::PortClosed, "Command for unit 7 dropped: the port closed."},
        {1, TCommandDrop::PortClosed, "发往设备 7 的命令已取消：串口已关闭。"},
        {0, TCommandDrop::TooLate, "Command for unit 7 dropped: it could not go out within 10 s."},
        {1, TCommandDrop::TooLate, "发往设备 7 的命令已取消：10 秒内未能发出。"},
    };
    for (const Case& c : cases) {
        Language = c.language;
        TFrmTest window(port);
        window.show();
        Find<QPushButton>(&window, "Button1")->click();
        ASSERT_TRUE(ControlCommandPending());
        // PortClosed comes from dropping the queue; TooLate comes from ageing the pending command
        // by its full lifetime.
        if (c.reason == TCommandDrop::PortClosed)
            DropPendingCommands(c.reason);
        else
            AgePendingCommands(kCommandLifetimeMs);
        const QString expected = QString::fromUtf8(c.text);
        // The drop reaches the window through the event loop, so the test waits for the status
        // instead of reading it at once.
        EXPECT_TRUE(test::ProcessUntil([&] { return StatusText(&window) == expected; }))
            << StatusText(&window).toStdString();
    }
}

TEST_F(CommandWindowsTest, TurnOnNeedsAnItemAndQueuesTheOnCode)
{
    TfrmTrunOn control(port);
    control.show();
    // With no radio item checked, OK does nothing, not even set a status text.
    Find<QPushButton>(&control, "btnSure")->click();
    EXPECT_FALSE(ControlCommandPending()) << "no item selected";
    EXPECT_EQ(StatusText(&control), QString());

    Find<QRadioButton>(&control, "rg1Item0")->setChecked(true);
    Find<QPushButton>(&control, "btnSure")->click();
    EXPECT_TRUE(ControlCommandPending());
    // On is the value 0xA001 written to register 20001; off writes the same value to 20002, and
    // the battery test uses 20003.
    EXPECT_EQ(CommandQueue[kControlSlot].Register, 20001);
    EXPECT_EQ(CommandQueue[kControlSlot].Address, 7);
    EXPECT_EQ(static_cast<uint16_t>(ControlValue), 0xA001);
    EXPECT_EQ(StatusText(&control), QStringLiteral("Command queued for unit 7."));
}

TEST_F(CommandWindowsTest, TurnOffAsksNamingTheUnitWithNoAsDefault)
{
    for (uint8_t language : {0, 1}) {
        Language = language;
        ClearCommandQueue();
        const QString yes = QString::fromUtf8(language == 1 ? "是" : "Yes");
        const QString no = QString::fromUtf8(language == 1 ? "否" : "No");
        TfrmTrunOn control(port);
        control.show();
        Find<QRadioButton>(&control, "rg1Item1")->setChecked(true);

        std::vector<SeenBox> boxes;
        {
            // No first: nothing is queued and the window stays open. A second click answered Yes
            // then queues the off command.
            TModalScript script({Answer(boxes, no)});
            Find<QPushButton>(&control, "btnSure")->click();
        }
        ASSERT_EQ(boxes.size(), 1u);
        // The name appears with its %2 unchanged, so the unit name is not itself filled in as a
        // place marker; the address 7 is in the text too.
        EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("North %2 Hall"))) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("7"))) << boxes[0].text.toStdString();
        // No is the default button, so Enter on the box does not turn the output off.
        EXPECT_EQ(boxes[0].defaultButton, no);
        EXPECT_FALSE(ControlCommandPending()) << "answered No";
        EXPECT_TRUE(control.isVisible()) << "its own question does not close the window";

        {
            TModalScript script({Answer(boxes, yes)});
            Find<QPushButton>(&control, "btnSure")->click();
        }
        EXPECT_TRUE(ControlCommandPending());
        EXPECT_EQ(CommandQueue[kControlSlot].Register, 20002);
        EXPECT_EQ(static_cast<uint16_t>(ControlValue), 0xA001);
    }
}

TEST_F(CommandWindowsTest, RemoteControlClosesWhenItLosesTheFocus)
{
    TfrmTrunOn control(port);
    control.show();
    control.activateWindow();
    // Waits until the window really is active, since it can only lose the focus after having it.
    ASSERT_TRUE(test::ProcessUntil([&] { return control.isActiveWindow(); }));
    QWidget other;
    other.show();
    other.activateWindow();
    // Activating another window takes the focus away, and the remote control window then hides
    // itself.
    EXPECT_TRUE(test::ProcessUntil([&] { return !control.isVisible(); }));
}

TEST_F(CommandWindowsTest, WindowTextsInBothLanguages)
{
    struct Expect
    {
        uint8_t language;
        const char* testCaption;
        const char* label1;
        const char* button1;
        const char* button2;
        const char* controlCaption;
        const char* panel;
        const char* on;
        const char* off;
        const char* sure;
    };
    const Expect cases[] = {
        {0, "Battery Test", "Test Time(Sec)", "Battery Test", "Cancel Test", "Remote Control",
         "Turn  On/Off  UPS", "On", "Off", "OK"},
        {1, "电池自检", "自检时间（秒）", "电池自检", "取消自检", "用户控制", "遥控", "开机", "关机", "确定"},
        // The remote control window takes every language but 0 as Chinese; the test window only 1.
        {2, "Battery Test", "Test Time(Sec)", "Battery Test", "Cancel Test", "用户控制", "遥控", "开机",
         "关机", "确定"},
    };
    auto U = [](const char* s) { return QString::fromUtf8(s); };
    for (const Expect& e : cases) {
        Language = e.language;
        TFrmTest test(port);
        test.show();
        EXPECT_EQ(test.windowTitle(), U(e.testCaption));
        EXPECT_EQ(Find<QLabel>(&test, "Label1")->text(), U(e.label1));
        EXPECT_EQ(Find<QPushButton>(&test, "Button1")->text(), U(e.button1));
        EXPECT_EQ(Find<QPushButton>(&test, "Button2")->text(), U(e.button2));

        TfrmTrunOn control(port);
        control.show();
        EXPECT_EQ(control.windowTitle(), U(e.controlCaption));
        EXPECT_EQ(Find<QLabel>(&control, "pnl1")->text(), U(e.panel));
        EXPECT_EQ(Find<QRadioButton>(&control, "rg1Item0")->text(), U(e.on));
        EXPECT_EQ(Find<QRadioButton>(&control, "rg1Item1")->text(), U(e.off));
        EXPECT_EQ(Find<QPushButton>(&control, "btnSure")->text(), U(e.sure));
        // Neither item starts checked, so OK does nothing until one is chosen.
        EXPECT_FALSE(Find<QRadioButton>(&control, "rg1Item0")->isChecked());
        EXPECT_FALSE(Find<QRadioButton>(&control, "rg1Item1")->isChecked());
    }
}

// The main window's fixture resets the operator's input with the rest of the program state.
class CommandMenuTest : public testing::MainWindowTest
{
};

TEST_F(CommandMenuTest, MenuEntriesOpenTheirWindowOnlyAfterTheAccessCode)
{
    struct Case
    {
        const char* action;
        const char* window;
    };
    // For each menu entry, Cancel at the password prompt opens nothing, and the access code then
    // opens the window named for that entry.
    for (const Case& c : {Case{"mni301", "FrmTest"}, Case{"mniTurnOn", "frmTrunOn"}}) {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(c.action));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());

        // Cancel at the prompt: no window.
        int windowsSeen = 0;
        {
            // The first step cancels the prompt; the second counts any modal that follows it and
            // must never run.
            TModalScript script({[](QWidget* m) {
                                     QPushButton* cancel = Find<QPushButton>(m, "btnCancle");
                                     TModalScript::Later([cancel] { cancel->click(); });
                                 },
                                 [&](QWidget*) { ++windowsSeen; }});
            action->trigger();
        }
        EXPECT_EQ(windowsSeen, 0) << c.action;

        // The access code opens the command window.
        QString opened;
        {
            // The modal after the prompt is the command window itself, recorded by object name and
            // then closed.
            TModalScript script({Enter(QStringLiteral("IBN0874")), [&](QWidget* m) {
                                     opened = m->objectName();
                                     TModalScript::Later([m] { m->close(); });
                                 }});
            action->trigger();
        }
        EXPECT_EQ(opened, QString::fromLatin1(c.window)) << c.action;
        // The accepted code stays in ModelName after the window closes.
        EXPECT_EQ(ModelName, "IBN0874");
    }
    // Opening and closing the windows queues nothing.
    EXPECT_FALSE(ControlCommandPending());
}

} // namespace
} // namespace pellor
