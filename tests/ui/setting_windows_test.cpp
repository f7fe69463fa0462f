// The setting dialog and the user settings view driven through their controls, with the
// command queue and SettingValues as the witnesses of what would reach a unit.
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "equipment/equipment_selection.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/modbus_codec.h"
#include "protocol/setting_values.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/model_name.h"
#include "state/user_params.h"
#include "ui/settings/frm_data_set.h"
#include "ui/settings/frm_user_set.h"

namespace pellor {
namespace {

using test::ProcessUntil;
using test::TModalScript;

// Address of the unit every test selects; its record is prepared in SetUp.
constexpr uint8_t kUnit = 5;

// Records a test failure when the child is missing but still returns null, so a caller that
// dereferences crashes after the failure is noted.
template <typename T> T* Find(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A step that notes a message box's text and presses its OK button.
TModalScript::Step NoteAndOk(std::vector<QString>& seen)
{
    // seen is captured by reference and must outlive the script; the OK click goes through Later
    // so it runs inside the box's own event loop, not during the step.
    return [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen.push_back(box->text());
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        TModalScript::Later([ok] { ok->click(); });
    };
}

class SettingWindowsTest : public ::testing::Test
{
protected:
    // Unit 5 is selected and communicating with a known settings block: level 230, switch flags
    // 0x0021 and OutputVFine 65529, which is -7, shown as -0.7 %; protocol 2 lets settings be
    // queued.
    void SetUp() override
    {
        testing::App();
        Language = 0;
        PortInfo = TPortInfo{};
        PortInfo.Protocol = 2;
        InitDeviceTable();
        ClearCommandQueue();
        SettingValues = SettingsBlock{};
        ModelName = "IBN0874";
        EquipmentSelection = TEquipmentSelection{};
        EquipmentSelection.FSelItem = 1;
        EquipmentSelection.FSelDevAddr = kUnit;
        DeviceRecord& rec = DeviceAt(kUnit);
        rec.LinkState = kLinkOk;
        SettingsBlock& s = rec.Settings;
        s.VoltLevel = 230;
        s.BattCap = 100;
        s.BattGroup = 2;
        s.ParaNum = 3;
        s.SwitchFlags = 0x0021;
        s.OutputVFine = 65529; // -0.7 %
    }
    void TearDown() override
    {
        Language = 0;
        ModelName.clear();
        ClearCommandQueue();
        EquipmentSelection = TEquipmentSelection{};
    }

    // Opens the row in a shown dialog as a click would.
    static void OpenRow(TFrmDataSet& dialog, int row)
    {
        auto* list = Find<QListWidget>(&dialog, "ListBox1");
        list->setCurrentRow(row);
        // setCurrentRow does not emit itemClicked, and the dialog opens a row's editor on that
        // signal, so it is emitted by hand.
        emit list->itemClicked(list->item(row));
    }

    bool portOpen = true;
    // The windows receive this callable rather than a copy of the flag, so changing portOpen takes
    // effect on their next check.
    std::function<bool()> port = [this] { return portOpen; };
};

TEST_F(SettingWindowsTest, ChoosingParallelQueuesRegister40004WithFourForTheSelectedUnit)
{
    TFrmDataSet dialog(port);
    dialog.show();
    // With no row open, the editing group starts hidden.
    EXPECT_FALSE(Find<QGroupBox>(&dialog, "grpSetting")->isVisible());
    OpenRow(dialog, 0);
    auto* choices = Find<QComboBox>(&dialog, "ComboBox1");
    ASSERT_TRUE(choices->isVisible());
    EXPECT_FALSE(Find<QLineEdit>(&dialog, "Edit1")->isVisible());
    EXPECT_EQ(choices->currentText(), QStringLiteral("Single"));
    choices->setCurrentIndex(2);
    Find<QPushButton>(&dialog, "btnSetTo")->click();

    // The setting goes into the kSettingSlot entry: marked 0xFF, function 6, one register,
    // addressed to the selected unit, while the value itself sits in SettingValues.
    const PendingCommand& slot = CommandQueue[kSettingSlot];
    EXPECT_EQ(slot.Active, 0xFF);
    EXPECT_EQ(slot.Address, kUnit);
    EXPECT_EQ(slot.Function, 6);
    EXPECT_EQ(slot.Register, 40004);
    EXPECT_EQ(slot.Count, 1);
    EXPECT_EQ(SettingValues.SetMode, 4);
    EXPECT_EQ(Find<QLabel>(&dialog, "lblStatus")->text(), QStringLiteral("Setting queued for unit 5."));
}

TEST_F(SettingWindowsTest, ProtocolZeroStoresTheValueButQueuesNothing)
{
    // Under protocol 0 the value still reaches SettingValues, but no queue entry becomes active.
    PortInfo.Protocol = 0;
    TFrmDataSet dialog(port);
    dialog.show();
    OpenRow(dialog, 0);
    Find<QComboBox>(&dialog, "ComboBox1")->setCurrentIndex(2);
    Find<QPushButton>(&dialog, "btnSetTo")->click();
    EXPECT_EQ(SettingValues.SetMode, 4);
    for (const PendingCommand& c : CommandQueue)
        EXPECT_EQ(c.Active, 0);
    EXPECT_EQ(Find<QLabel>(&dialog, "lblStatus")->text(),
              QStringLiteral("Stored, not sent: only Modbus units accept settings."));
}

TEST_F(SettingWindowsTest, ClosedPortSaysSerialPortOffBeforeCheckingTheEntry)
{
    // The closed port is reported even though 0 was typed, so the port check comes before the
    // entry is validated, and nothing is queued.
    portOpen = false;
    TFrmDataSet dialog(port);
    dialog.show();
    OpenRow(dialog, 17);
    auto* box = Find<QLineEdit>(&dialog, "Edit1");
    box->setText(QStringLiteral("0"));
    std::vector<QString> seen;
    TModalScript script({NoteAndOk(seen)});
    Find<QPushButton>(&dialog, "btnSetTo")->click();
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Serial Port Off")});
    EXPECT_EQ(CommandQueue[kSettingSlot].Active, 0);
}

TEST_F(SettingWindowsTest, RefusedEntriesShowTheRowsMessageAndRewriteTheBox)
{
    struct Case
    {
        int row;
        const char* typed;
        const char* message;
        const char* boxAfter;
    };
    TFrmDataSet dialog(port);
    dialog.show();
    // Each refusal shows one box naming the row and then rewrites the box: rows 13, 11 and 16 go
    // back to 10, 1.80 and 2, while row 17 keeps what was typed; none queues anything.
    for (const Case& c : {Case{13, "31", "[Max Charge current] value is invalid", "10"},
                          Case{11, "1.95", "[EOD Volt] value is invalid", "1.80"},
                          Case{17, "65537", "[Parallel ID] value is invalid", "65537"},
                          Case{16, "3", "[Parallel Redundancy] value is invalid", "2"}}) {
        OpenRow(dialog, c.row);
        auto* box = Find<QLineEdit>(&dialog, "Edit1");
        box->setText(QString::fromLatin1(c.typed));
        std::vector<QString> seen;
        TModalScript script({NoteAndOk(seen)});
        Find<QPushButton>(&dialog, "btnSetTo")->click();
        EXPECT_EQ(seen, std::vector<QString>{QString::fromLatin1(c.message)}) << c.row;
        EXPECT_EQ(box->text(), QString::fromLatin1(c.boxAfter)) << c.row;
        EXPECT_EQ(CommandQueue[kSettingSlot].Active, 0) << c.row;
    }
    // No entry selected in a choice row: ZNA208 reporting 230 V.
    ModelName = "ZNA208";
    // With ZNA208 as the model, row 1 opens with no choice selected, and Set refuses that with the
    // row's message.
    OpenRow(dialog, 1);
    EXPECT_EQ(Find<QComboBox>(&dialog, "ComboBox1")->currentIndex(), -1);
    std::vector<QString> seen;
    TModalScript script({NoteAndOk(seen)});
    Find<QPushButton>(&dialog, "btnSetTo")->click();
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("[System Voltage Level] value is invalid")});
}

TEST_F(SettingWindowsTest, ChargeCurrentIsStoredInAmperesAndSentInTenths)
{
    TFrmDataSet dialog(port);
    dialog.show();
    OpenRow(dialog, 13);
    // 20 A is stored as 20 in SettingValues; GetWriteValue scales register 40023 to tenths, giving
    // 200 on the wire.
    Find<QLineEdit>(&dialog, "Edit1")->setText(QStringLiteral("20"));
    Find<QPushButton>(&dialog, "btnSetTo")->click();
    EXPECT_EQ(SettingValues.MaxChgCurr, 20);
    EXPECT_EQ(CommandQueue[kSettingSlot].Register, 40023);
    EXPECT_EQ(TMModbus::GetWriteValue(40023), 200);
}

TEST_F(SettingWindowsTest, SwitchRowShowsItsGroupsAndWritesTheWholeWord)
{
    TFrmDataSet dialog(port);
    dialog.show();
    OpenRow(dialog, 19);
    // Switch rows replace the value label and choice list with radio groups, four of them for row
    // 19.
    EXPECT_FALSE(Find<QLabel>(&dialog, "lb_Value")->isVisible());
    EXPECT_FALSE(Find<QComboBox>(&dialog, "ComboBox1")->isVisible());
    for (int g = 1; g <= 4; ++g)
        EXPECT_TRUE(Find<QGroupBox>(&dialog, QStringLiteral("RadioGroup%1").arg(g).toLatin1().constData())
                        ->isVisible());
    EXPECT_FALSE(Find<QGroupBox>(&dialog, "RadioGroup5")->isVisible());
    EXPECT_EQ(Find<QGroupBox>(&dialog, "RadioGroup2")->title(), QStringLiteral("Bypass Over Temp."));
    // 0x0021: Auto Turn-on shows Enable, Bypass Over Temp. Disable.
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "RadioGroup1Item0")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(&dialog, "RadioGroup2Item1")->isChecked());

    Find<QRadioButton>(&dialog, "RadioGroup2Item0")->setChecked(true); // Bypass Over Temp. Enable
    Find<QRadioButton>(&dialog, "RadioGroup3Item1")->setChecked(true); // Buzzer Disable
    Find<QRadioButton>(&dialog, "RadioGroup4Item1")->setChecked(true); // Temp sensor Disable
    Find<QPushButton>(&dialog, "btnSetTo")->click();
    // 0x0021 becomes 0x002D: the three changed choices add 0x000C, and the other bits of the word
    // are written back as read.
    EXPECT_EQ(SettingValues.SwitchFlags, 0x002D);
    EXPECT_EQ(CommandQueue[kSettingSlot].Register, 40102);

    // Row 18 shows only the first group, so the number of visible groups follows the row.
    OpenRow(dialog, 18);
    EXPECT_TRUE(Find<QGroupBox>(&dialog, "RadioGroup1")->isVisible());
    EXPECT_FALSE(Find<QGroupBox>(&dialog, "RadioGroup2")->isVisible());
}

TEST_F(SettingWindowsTest, RowClickOnAUnitThatLostCommunicationHidesTheEditor)
{
    TFrmDataSet dialog(port);
    dialog.show();
    // The link state is checked at each row click: a lost unit hides the editor, and a click after
    // recovery shows it with the unit's stored -7 listed as -0.5%.
    DeviceAt(kUnit).LinkState = kLinkLost;
    OpenRow(dialog, 6);
    EXPECT_FALSE(Find<QGroupBox>(&dialog, "grpSetting")->isVisible());
    DeviceAt(kUnit).LinkState = kLinkOk;
    OpenRow(dialog, 6);
    EXPECT_TRUE(Find<QGroupBox>(&dialog, "grpSetting")->isVisible());
    EXPECT_EQ(Find<QComboBox>(&dialog, "ComboBox1")->currentText(), QStringLiteral("-0.5%"));
}

TEST_F(SettingWindowsTest, NumberBoxTakesDigitsAndTheFullStopOnly)
{
    TFrmDataSet dialog(port);
    dialog.show();
    OpenRow(dialog, 11);
    auto* box = Find<QLineEdit>(&dialog, "Edit1");
    box->clear();
    box->setFocus();
    // Letters, the minus sign and the comma are rejected as typed, so "1a-.,7e5" leaves 1.75.
    QTest::keyClicks(box, QStringLiteral("1a-.,7e5"));
    EXPECT_EQ(box->text(), QStringLiteral("1.75"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("1.7"));
}

TEST_F(SettingWindowsTest, StatusLineSaysNotConfirmedWhenTheUnitKeepsItsValue)
{
    TFrmDataSet dialog(port);
    dialog.show();
    OpenRow(dialog, 6);
    Find<QComboBox>(&dialog, "ComboBox1")->setCurrentIndex(13); // 1.5%
    Find<QPushButton>(&dialog, "btnSetTo")->click();
    auto* status = Find<QLabel>(&dialog, "lblStatus");
    // Clearing the queue, as the codec does when it takes the write, moves the status on to
    // Setting sent.
    ClearCommandQueue(); // the codec took it
    EXPECT_TRUE(ProcessUntil([&] { return status->text().startsWith(QStringLiteral("Setting sent")); }));
    // Raising RequestCount by 14 makes the dialog see two full read cycles in which the unit still
    // reports -7.
    DeviceAt(kUnit).RequestCount += 2 * 6 + 2; // two full cycles read back -0.7 %
    EXPECT_TRUE(ProcessUntil([&] { return status->text().startsWith(QStringLiteral("Not")); }));
    EXPECT_EQ(status->text(),
              QStringLiteral("Not confirmed: after two read cycles the unit still reports -0.7%."));
}

// Seen on the wire: row 6 set to -5 %, then row 7 opened before the codec took the write; the
// click copied the unit's own -0.7 % into the setting values and that went out instead.
TEST_F(SettingWindowsTest, AnotherRowOpenedBeforeTheWriteGoesOutDoesNotChangeWhatIsSent)
{
    TFrmDataSet dialog(port);
    dialog.show();
    OpenRow(dialog, 6);
    auto* choices = Find<QComboBox>(&dialog, "ComboBox1");
    // findText keeps the test from depending on where -5% sits in the list.
    choices->setCurrentIndex(choices->findText(QStringLiteral("-5%")));
    ASSERT_GE(choices->currentIndex(), 0);
    Find<QPushButton>(&dialog, "btnSetTo")->click();
    // Opening another row after Set must not reload SettingValues from the unit, because the
    // queued write is built from them later.
    OpenRow(dialog, 7);

    // Building the request now shows what the codec would send: unit 5, function 6, and the same
    // register and value bytes the simulator test sees for -5%.
    TMModbus codec(TxBuffer.data(), RxBuffer.data());
    codec.BuildRequest();
    ASSERT_EQ(codec.TxLength, 8);
    EXPECT_EQ(std::vector<uint8_t>(TxBuffer.begin(), TxBuffer.begin() + 6),
              (std::vector<uint8_t>{kUnit, 0x06, 0x9C, 0x4D, 0xFF, 0xCE}));
}

// Row 7 opened before the unit's voltage level was read lists 16..26. The level arriving before
// Set changes the list to 30..50: the entry picked ("20") must not turn into 34. The row refuses
// with its message and shows the list that applies now; an entry of that list is written as shown.
TEST_F(SettingWindowsTest, BatteryNumberWritesTheEntryShownAndRefusesAListThatNoLongerApplies)
{
    // With VoltLevel 0 the row's list starts at 16.
    DeviceAt(kUnit).Settings.VoltLevel = 0;
    TFrmDataSet dialog(port);
    dialog.show();
    OpenRow(dialog, 7);
    auto* choices = Find<QComboBox>(&dialog, "ComboBox1");
    ASSERT_EQ(choices->itemText(0), QStringLiteral("16"));
    choices->setCurrentIndex(choices->findText(QStringLiteral("20")));
    ASSERT_GE(choices->currentIndex(), 0);

    // The level changes between the choice and Set, so the picked text no longer belongs to the
    // list that applies.
    DeviceAt(kUnit).Settings.VoltLevel = 230;
    std::vector<QString> seen;
    {
        // Scoping the script ends its single step before the second click, which raises no box.
        TModalScript script({NoteAndOk(seen)});
        Find<QPushButton>(&dialog, "btnSetTo")->click();
    }
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("[Battery Num] value is invalid")});
    EXPECT_EQ(CommandQueue[kSettingSlot].Active, 0) << "nothing written";
    EXPECT_EQ(choices->itemText(0), QStringLiteral("30")) << "the list that applies now";

    // From the refreshed list, 40 is queued as shown, its value carried in the slot rather than
    // scaled.
    choices->setCurrentIndex(choices->findText(QStringLiteral("40")));
    Find<QPushButton>(&dialog, "btnSetTo")->click();
    const PendingCommand& slot = CommandQueue[kSettingSlot];
    EXPECT_NE(slot.Active, 0);
    EXPECT_EQ(slot.Register, 40015);
    EXPECT_TRUE(slot.CarriesValue);
    EXPECT_EQ(slot.Value, 40);
}

// A write still waiting when the port closes, or for too long, is dropped; the status line says
// so instead of following it to "not confirmed".
TEST_F(SettingWindowsTest, StatusLineSaysAWriteWasDroppedInBothLanguages)
{
    struct Case
    {
        uint8_t language;
        TCommandDrop reason;
        const char* text;
    };
    // Each case builds a fresh dialog in its language and queues a row 0 write, then drops it by
    // closing the port or by ageing it past kCommandLifetimeMs.
    const Case cases[] = {
        {0, TCommandDrop::PortClosed, "Command for unit 5 dropped: the port closed."},
        {1, TCommandDrop::PortClosed, "发往设备 5 的命令已取消：串口已关闭。"},
        {0, TCommandDrop::TooLate, "Command for unit 5 dropped: it could not go out within 10 s."},
        {1, TCommandDrop::TooLate, "发往设备 5 的命令已取消：10 秒内未能发出。"},
    };
    for (const Case& c : cases) {
        Language = c.language;
        // The dialog is built after Language is set, so its texts follow the case.
        TFrmDataSet dialog(port);
        dialog.show();
        OpenRow(dialog, 0);
        Find<QComboBox>(&dialog, "ComboBox1")->setCurrentIndex(2);
        Find<QPushButton>(&dialog, "btnSetTo")->click();
        ASSERT_NE(CommandQueue[kSettingSlot].Active, 0);
        if (c.reason == TCommandDrop::PortClosed)
            DropPendingCommands(c.reason);
        else
            AgePendingCommands(kCommandLifetimeMs);
        auto* status = Find<QLabel>(&dialog, "lblStatus");
        const QString expected = QString::fromUtf8(c.text);
        // The status may only change after events are processed, so the loop runs until it
        // matches.
        EXPECT_TRUE(ProcessUntil([&] { return status->text() == expected; })) << status->text().toStdString();
    }
}

TEST_F(SettingWindowsTest, DialogTextsInBothLanguages)
{
    for (uint8_t language : {0, 1}) {
        Language = language;
        TFrmDataSet dialog(port);
        dialog.show();
        auto* list = Find<QListWidget>(&dialog, "ListBox1");
        // 24 rows; item 18's caption is compared exactly as the dialog shows it.
        ASSERT_EQ(list->count(), 24);
        EXPECT_EQ(dialog.windowTitle(), language ? QStringLiteral("数据设置") : QStringLiteral("Data Set"));
        EXPECT_EQ(list->item(18)->text(),
                  language ? QStringLiteral("状态控制位1") : QStringLiteral("Staus Contro l"));
        EXPECT_EQ(Find<QPushButton>(&dialog, "btnSetTo")->text(),
                  language ? QStringLiteral("设置") : QStringLiteral("Set"));
        // Row 22 brings a choice list; the radio captions are checked in the same language pass.
        OpenRow(dialog, 22);
        EXPECT_EQ(Find<QComboBox>(&dialog, "ComboBox1")->itemText(1),
                  language ? QStringLiteral("变频模式") : QStringLiteral("Freq Variable"));
        EXPECT_EQ(Find<QRadioButton>(&dialog, "RadioGroup1Item0")->text(),
                  language ? QStringLiteral("启用") : QStringLiteral("Enable"));
        EXPECT_EQ(Find<QRadioButton>(&dialog, "RadioGroup4Item1")->text(),
                  language ? QStringLiteral("禁用") : QStringLiteral("Disable"));
    }
}

// The user settings view.

QString BoxText(QWidget& w, const char* name)
{
    return Find<QLineEdit>(&w, name)->text();
}

// Expected display per field: 65491 shows -45% and 65531 shows -0.5%, so these two use different
// scales; 175 shows 1.75, 10 shows 1.0, SetMode 3 Slave, and 0x0040 in Reg40103 sets Edit2 to
// Enable while Edit1 shows Disable.
TEST_F(SettingWindowsTest, UserSetShowsTheUnitsValuesByTheDisplayRules)
{
    SettingsBlock& s = DeviceAt(kUnit).Settings;
    s.BpsVMin = 65491;
    s.OutputVFine = 65531;
    s.SetMode = 3;
    s.OptVolt = 5;
    s.EodV = 175;
    s.BpsFRate = 10;
    s.BpsFreq = 4;
    s.Reg40103 = 0x0040;
    TFrmUserSet view(port);
    view.show();
    // Calling Timer1Timer directly refreshes the view without waiting for its timer.
    view.Timer1Timer();
    EXPECT_EQ(BoxText(view, "edtBpsVMin"), QStringLiteral("-45%"));
    EXPECT_EQ(BoxText(view, "edtOutputVFine"), QStringLiteral("-0.5%"));
    EXPECT_EQ(BoxText(view, "edtSetMode"), QStringLiteral("Slave"));
    EXPECT_EQ(BoxText(view, "edtOptVolt"), QStringLiteral("5"));
    EXPECT_EQ(BoxText(view, "edtEodV"), QStringLiteral("1.75"));
    EXPECT_EQ(BoxText(view, "edtBpsFRate"), QStringLiteral("1.0"));
    EXPECT_EQ(BoxText(view, "edtBpsFreq"), QStringLiteral("4%"));
    EXPECT_EQ(BoxText(view, "edtAutoOn"), QStringLiteral("Enable"));
    EXPECT_EQ(BoxText(view, "edtBuzzer"), QStringLiteral("Enable"));
    EXPECT_EQ(BoxText(view, "Edit1"), QStringLiteral("Disable"));
    EXPECT_EQ(BoxText(view, "Edit2"), QStringLiteral("Enable"));
    EXPECT_FALSE(Find<QLineEdit>(&view, "edtPreAlarm")->isVisible());
    EXPECT_FALSE(Find<QGroupBox>(&view, "grpBattery")->isEnabled());

    // A new Language is used on the next refresh without rebuilding the view.
    Language = 1;
    s.OptVolt = 2;
    view.Timer1Timer();
    EXPECT_EQ(BoxText(view, "edtOptVolt"), QStringLiteral("变频模式"));
}

TEST_F(SettingWindowsTest, UserSetFollowsTheSelectionAndClearsWhenThePortCloses)
{
    DeviceAt(kUnit).Settings.SysID = 4;
    DeviceAt(9).LinkState = kLinkOk;
    DeviceAt(9).Settings.SysID = 9;
    TFrmUserSet view(port);
    view.show();
    view.Timer1Timer();
    EXPECT_EQ(BoxText(view, "edtSysID"), QStringLiteral("4"));
    // Each refresh reads whichever unit EquipmentSelection names at that moment.
    EquipmentSelection.FSelDevAddr = 9;
    view.Timer1Timer();
    EXPECT_EQ(BoxText(view, "edtSysID"), QStringLiteral("9"));

    // A closed port empties the boxes and disables Set; an open port with the selected unit in
    // error does the same.
    portOpen = false;
    view.Timer1Timer();
    EXPECT_EQ(BoxText(view, "edtSysID"), QString());
    EXPECT_EQ(BoxText(view, "edtSetMode"), QString());
    EXPECT_FALSE(Find<QPushButton>(&view, "btnSet")->isEnabled());

    portOpen = true;
    DeviceAt(9).LinkState = kLinkError;
    view.Timer1Timer();
    EXPECT_EQ(BoxText(view, "edtSysID"), QString());
    EXPECT_FALSE(Find<QPushButton>(&view, "btnSet")->isEnabled());
}

TEST_F(SettingWindowsTest, OperationModeGroupOnlyForTheThreeModels)
{
    TFrmUserSet view(port);
    // One view is reused across models, so each refresh must re-evaluate the group; only TRV220SF
    // and ZNA208 show it, the empty name and an unknown model do not.
    for (const char* model : {"", "XYZ", "TRV220SF", "ZNA208"}) {
        ModelName = model;
        view.show();
        view.Timer1Timer();
        const bool expected = ModelName == "TRV220SF" || ModelName == "ZNA208";
        EXPECT_EQ(Find<QGroupBox>(&view, "grpOutput")->isVisible(), expected) << model;
    }
}

// The main window fixture is needed because the user-settings view is opened from its menu.
class UserSetMenuTest : public testing::MainWindowTest
{
};

TEST_F(UserSetMenuTest, MenuRefusesAUnitThatIsNotCommunicating)
{
    EquipmentSelection.FSelItem = 1;
    EquipmentSelection.FSelDevAddr = 2;
    // With the link lost, the action shows a message box and creates no view.
    DeviceAt(2).LinkState = kLinkLost;
    auto* action = window->findChild<QAction*>(QStringLiteral("mni101"));
    ASSERT_NE(action, nullptr);
    std::vector<QString> seen;
    {
        TModalScript script({NoteAndOk(seen)});
        action->trigger();
    }
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("The device is not communication!")});
    // No TFrmUserSet child means the refused action built nothing.
    EXPECT_EQ(window->findChild<TFrmUserSet*>(), nullptr);

    DeviceAt(2).LinkState = kLinkOk;
    action->trigger();
    auto* view = window->findChild<TFrmUserSet*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    view->close();
    // The shared selection is reset before leaving so later tests start without it.
    EquipmentSelection = TEquipmentSelection{};
}

} // namespace
} // namespace pellor
