/*
 * Checks the main window's refresh cycle, its tree, its unit selection and its lifetime. The
 * fixture drives the window with Ticks(n), and the expectations show that the port caption, the
 * lamps and the protocol menus change on every 11th tick, while tree nodes and values change on
 * the 66th tick, the full refresh. DeviceTable records are indexed by address, and the tests
 * assume three listed units, UPS-1 to UPS-3, at addresses 1 to 3, each with its own node followed
 * by two page nodes. Later groups check closing with and without the exit question, the settings
 * file written on exit, creation from the unit and settings files, and deleting units with a
 * confirmation box.
 */
#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "main_window_fixture.h"
#include "protocol/link_state.h"
#include "ui/main_window/lamp.h"
#include "ui/common/painted_icons.h"
#include "ui/overview/unit_state_icon.h"
#include "log/data_log.h"
#include "log/event_log.h"
#include "ui/main_window/value_panel.h"

namespace pellor::testing {
namespace {

// QIcon has no value equality, so each icon is drawn at 16 × 16 in one fixed format and compared
// pixel by pixel.
QImage IconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The values are chosen to check rounding: 229.64 V is shown as "229.6", and a 46.5 % load is
// shown as "47 %".
void MakeOnline(DeviceRecord& rec, int32_t mode)
{
    rec.LinkState = kLinkOk;
    rec.Mode = mode;
    rec.Meas.InputVoltA = 229.64;
    rec.Meas.OutputCurrB = 35.7;
    rec.Meas.LoadPctC = 46.5;
    rec.Meas.BattCapacity = 87;
}

TEST_F(MainWindowTest, TreeNodesShowEachLinkStateAtTheFullRefresh)
{
    MakeOnline(DeviceTable[1], 4);
    MakeOnline(DeviceTable[2], 4);
    DeviceTable[2].AlarmCount = 1;
    DeviceTable[2].AlarmList[0] = {5, 1};
    DeviceTable[3].LinkState = kLinkError;

    // 65 ticks stop one short of the full refresh, so every node still has its original text and
    // the plain icon NodeIcon(0).
    Ticks(65);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(DeviceNode(k)->text(0), QStringLiteral("UPS-%1").arg(k + 1)) << "changed before tick 66";
        EXPECT_EQ(IconImage(DeviceNode(k)->icon(0)), IconImage(NodeIcon(0)));
    }
    // The 66th tick is the full refresh. UPS-1 is online with no alarm and gets NodeIcon(1). UPS-2
    // is online with an alarm and gets NodeIcon(2). UPS-3 is in communication error. Page nodes
    // get NodeIcon(3).
    Ticks(1);
    EXPECT_EQ(DeviceNode(0)->text(0), QStringLiteral("UPS-1  (Online)"));
    EXPECT_EQ(DeviceNode(1)->text(0), QStringLiteral("UPS-2  (Online)"));
    EXPECT_EQ(DeviceNode(2)->text(0), QStringLiteral("UPS-3  (Communication Error)"));
    EXPECT_EQ(IconImage(DeviceNode(0)->icon(0)), IconImage(NodeIcon(1)));
    EXPECT_EQ(IconImage(DeviceNode(1)->icon(0)), IconImage(NodeIcon(2)));
    EXPECT_EQ(IconImage(DeviceNode(2)->icon(0)), IconImage(UnitStateIcon(UnitState::CommError)));
    EXPECT_EQ(IconImage(DeviceNode(0)->child(0)->icon(0)), IconImage(NodeIcon(3)));

    DeviceTable[1].LinkState = kLinkLost;
    // A FailCount of 10 together with kLinkLost is shown as "Communication lost".
    DeviceTable[1].FailCount = 10;
    FullRefresh();
    EXPECT_EQ(DeviceNode(0)->text(0), QStringLiteral("UPS-1  (Communication lost)"));
    EXPECT_EQ(IconImage(DeviceNode(0)->icon(0)), IconImage(UnitStateIcon(UnitState::Lost)));
}

TEST_F(MainWindowTest, TreeIconsTellBatteryOutputOffAndAlarmFromOnline)
{
    // Each of these once shared the green check of an online unit, or the alarm triangle.
    MakeOnline(DeviceTable[1], 5);
    DeviceTable[1].InputSupply = 2;
    MakeOnline(DeviceTable[2], 2);
    MakeOnline(DeviceTable[3], 3);
    FullRefresh();
    EXPECT_EQ(IconImage(DeviceNode(0)->icon(0)), IconImage(UnitStateIcon(UnitState::OnBattery)));
    EXPECT_EQ(IconImage(DeviceNode(1)->icon(0)), IconImage(UnitStateIcon(UnitState::OutputOff)));
    EXPECT_EQ(IconImage(DeviceNode(2)->icon(0)), IconImage(UnitStateIcon(UnitState::OnBypass)));
    EXPECT_NE(IconImage(DeviceNode(0)->icon(0)), IconImage(NodeIcon(1)));

    // Back on mains: the icon follows at the next refresh.
    MakeOnline(DeviceTable[1], 4);
    DeviceTable[1].InputSupply = 1;
    FullRefresh();
    EXPECT_EQ(IconImage(DeviceNode(0)->icon(0)), IconImage(NodeIcon(1)));
}

TEST_F(MainWindowTest, ClosedPortShowsEveryUnitLostAndClearsItsValues)
{
    MakeOnline(DeviceTable[1], 4);
    MakeOnline(DeviceTable[2], 5);
    // A closed port overrides every record's link state at the refresh.
    port.open = false;
    FullRefresh();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(DeviceNode(k)->text(0), QStringLiteral("UPS-%1  (Communication lost)").arg(k + 1));
        EXPECT_EQ(IconImage(DeviceNode(k)->icon(0)), IconImage(UnitStateIcon(UnitState::Lost)));
    }
    // The refresh also clears the records themselves: measurements go to 0, Mode goes to -1, and
    // the port caption changes to match.
    EXPECT_EQ(DeviceTable[1].Meas.InputVoltA, 0.0);
    EXPECT_EQ(DeviceTable[2].Mode, -1);
    EXPECT_EQ(Control<QLabel>("StatusPanel1")->text(), QStringLiteral("COM is closed"));
    EXPECT_EQ(Control<QPushButton>("btnCom")->text(), QStringLiteral("Open COM"));
}

TEST_F(MainWindowTest, NodeImagesDifferInShapeNotOnlyInColour)
{
    // Grey copies of the four images must still be told apart.
    std::vector<QImage> grey;
    // Converting to grey leaves only shape and brightness, so each of the six pairs of the four
    // images must still differ.
    for (int image = 0; image < 4; ++image)
        grey.push_back(IconImage(NodeIcon(image)).convertToFormat(QImage::Format_Grayscale8));
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE(grey[a], grey[b]) << "images " << a << " and " << b;
}

TEST_F(MainWindowTest, SelectedUnitValuesFollowItsRecordAndTurnToDashesWhenLost)
{
    MakeOnline(DeviceTable[1], 4);
    FullRefresh();
    // The number and the unit are separate parts of a panel. Volts and amps have one decimal, the
    // load label is rounded and followed by " %", and capacity has no decimals.
    EXPECT_EQ(ValuePanel(QStringLiteral("stInputV_A"))->Number(), QStringLiteral("229.6"));
    EXPECT_EQ(ValuePanel(QStringLiteral("stInputV_A"))->Unit(), QStringLiteral("V"));
    EXPECT_EQ(ValuePanel(QStringLiteral("stOutputI_B"))->Number(), QStringLiteral("35.7"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("stLoadPer_C"))->text(), QStringLiteral("47 %"));
    EXPECT_EQ(ValuePanel(QStringLiteral("stBattCapa"))->Number(), QStringLiteral("87"));

    DeviceTable[1].LinkState = kLinkLost;
    // Only the link state changes; the record keeps its values, yet each value is shown as a dash.
    FullRefresh();
    // Never a zero that reads as a measurement.
    EXPECT_EQ(ValuePanel(QStringLiteral("stInputV_A"))->Number(), QString::fromUtf8("—"));
    EXPECT_EQ(ValuePanel(QStringLiteral("stOutputI_B"))->Number(), QString::fromUtf8("—"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("stLoadPer_C"))->text(), QString::fromUtf8("—"));
}

TEST_F(MainWindowTest, SupplyRowsStatusWordsAndAlarmBox)
{
    DeviceRecord& rec = DeviceTable[1];
    MakeOnline(rec, 3);
    // InputSupply 3 reads "Joint Power Supply". UpsSupply 2 reads "ECO" while SetMode is 1, and
    // "Bypass Supply" once SetMode is 0 (see below).
    rec.InputSupply = 3;
    rec.UpsSupply = 2;
    rec.Settings.SetMode = 1;
    // The state labels show four-digit hex words joined by a dash: 0x1200 fills the first word of
    // lblRecState, and 0xBEEF fills the second word of lblECUFaultB.
    rec.Status.RecState1 = 0x1200;
    rec.Status.ECUFaultB2 = 0xBEEF;
    rec.Status.SysState = 0x1A2B;
    rec.AlarmCount = 2;
    // Alarm codes are shown as three hex digits and the second field as two digits: code 385 is
    // 0x181, so it reads "181-01", and code 5 with 3 reads "005-03".
    rec.AlarmList[0] = {385, 1};
    rec.AlarmList[1] = {5, 3};
    FullRefresh();
    EXPECT_EQ(Control<QLabel>("stInputPowerSupply")->text(), QStringLiteral("Joint Power Supply"));
    EXPECT_EQ(Control<QLabel>("stUpsPowerSupply")->text(), QStringLiteral("ECO"));
    EXPECT_EQ(Control<QLabel>(QStringLiteral("lblRecState"))->text(), QStringLiteral("1200-0000"));
    EXPECT_EQ(Control<QLabel>(QStringLiteral("lblECUFaultB"))->text(), QStringLiteral("0000-BEEF"));
    EXPECT_EQ(Control<QLabel>(QStringLiteral("lbSysState"))->text(), QStringLiteral("1A2B"));
    EXPECT_EQ(Control<QPlainTextEdit>("MemoAlarm")->toPlainText(),
              QStringLiteral("181-01 Battery Fault\n005-03 REC Power Fault"));

    rec.Settings.SetMode = 0;
    // Under protocol 3 the system state label is left empty.
    PortInfo.Protocol = 3;
    rec.UpsSupply = 7;   // unknown: the row keeps its text
    FullRefresh();
    EXPECT_EQ(Control<QLabel>("stUpsPowerSupply")->text(), QStringLiteral("ECO"));
    EXPECT_EQ(Control<QLabel>(QStringLiteral("lbSysState"))->text(), QString());
    // With UpsSupply known again and SetMode 0, the row now reads "Bypass Supply".
    rec.UpsSupply = 2;
    FullRefresh();
    EXPECT_EQ(Control<QLabel>("stUpsPowerSupply")->text(), QStringLiteral("Bypass Supply"));
}

TEST_F(MainWindowTest, PortStateAndLampsChangeAtWorkTicks)
{
    // Port state is written at work ticks only, and the first work tick is tick 11.
    Ticks(10);
    EXPECT_TRUE(Control<QLabel>("StatusPanel1")->text().isEmpty()) << "nothing before tick 11";
    Ticks(1);
    EXPECT_EQ(Control<QLabel>("StatusPanel1")->text(), QStringLiteral("COM1 is Link"));
    EXPECT_EQ(Control<QPushButton>("btnCom")->text(), QStringLiteral("Close COM"));

    // TxLedTicks = 3 keeps the Tx lamp lit for three work ticks (33 ticks); the lamp is off at the
    // fourth, and Rx stays dark throughout.
    TxLedTicks = 3;
    for (int workTick = 1; workTick <= 3; ++workTick) {
        Ticks(11);
        EXPECT_TRUE(Control<TLamp>("iLedTx")->IsLit()) << "work tick " << workTick;
        EXPECT_FALSE(Control<TLamp>("iLedRx")->IsLit());
    }
    Ticks(11);
    EXPECT_FALSE(Control<TLamp>("iLedTx")->IsLit());

    // A port that closes underneath the window is reported at the next work tick.
    port.open = false;
    Ticks(11);
    EXPECT_EQ(Control<QLabel>("StatusPanel1")->text(), QStringLiteral("COM is closed"));
    EXPECT_EQ(Control<QPushButton>("btnCom")->text(), QStringLiteral("Open COM"));
}

TEST_F(MainWindowTest, PortButtonOpensOrClosesByItsCaption)
{
    // The first work tick sets the caption to "Close COM", so the click that follows closes the
    // port.
    Ticks(11);
    Control<QPushButton>("btnCom")->click();
    EXPECT_EQ(port.closes, 1);
    EXPECT_FALSE(port.open);
    // The caption changes only at the next work tick, so ticks run before the second click; with
    // "Open COM" showing, the click opens the port.
    Ticks(11);
    ASSERT_EQ(Control<QPushButton>("btnCom")->text(), QStringLiteral("Open COM"));
    Control<QPushButton>("btnCom")->click();
    EXPECT_EQ(port.opens, 1);
    EXPECT_TRUE(port.open);
}

TEST_F(MainWindowTest, ModbusEntriesHiddenForOtherProtocolsAtTheNextWorkTick)
{
    Ticks(11);
    EXPECT_TRUE(Control<QAction>("mni101")->isVisible());
    EXPECT_TRUE(Control<QMenu>("mni300")->menuAction()->isVisible());
    PortInfo.Protocol = 0;
    // The change of protocol is not applied until the next work tick: 10 ticks after the last one
    // the entries are still visible, and the 11th tick hides all four.
    Ticks(10);
    EXPECT_TRUE(Control<QAction>("mni301")->isVisible());
    Ticks(1);
    for (QAction* a : {Control<QAction>("mni101"), Control<QMenu>("mni300")->menuAction(), Control<QAction>("mni301"),
                       Control<QAction>("mniTurnOn")})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
}

TEST_F(MainWindowTest, TreeClickChoosesTheUnitAndThePage)
{
    // device is the 0-based unit index; page is the expected index in the page stack; node is the
    // expected FidxSelNode.
    struct Case
    {
        int device;
        int child;   // -1: the unit's own node
        int page;
        uint8_t address;
        int32_t node;
    };
    // Each unit takes three nodes, its own followed by its two pages, so its own node is 3 ×
    // device and a page node is 3 × device + 1 + child. For example, device 1 child 1 is 3 + 1 + 1
    // = 5. FSelItem is device + 1, and a unit's own node opens page 0.
    const Case cases[] = {
        {1, 1, 1, 2, 5}, {1, -1, 0, 2, 3}, {2, 0, 0, 3, 7}, {0, 1, 1, 1, 2}, {2, -1, 0, 3, 6},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* item = c.child < 0 ? DeviceNode(c.device) : DeviceNode(c.device)->child(c.child);
        window->TreeView1Click(item);
        EXPECT_EQ(Control<QStackedWidget>("bsSkinPageControl1")->currentIndex(), c.page) << item->text(0).toStdString();
        EXPECT_EQ(GetSelDevAddr(), c.address);
        EXPECT_EQ(Sel().FSelItem, c.device + 1);
        EXPECT_EQ(Sel().FidxSelNode, c.node);
    }
}

TEST_F(MainWindowTest, UnitNamedLikeAPageSwitchesToThatPage)
{
    // Lists the unit at address 2 under the name "Graph". Clicking its own node then opens page 1
    // instead of page 0, while the unit is still selected.
    ListUnit(1, 2, "Graph");
    window->RebuildTree();
    window->TreeView1Click(DeviceNode(1));
    EXPECT_EQ(Control<QStackedWidget>("bsSkinPageControl1")->currentIndex(), 1);
    EXPECT_EQ(GetSelDevAddr(), 2);
}

TEST_F(MainWindowTest, RebuildKeepsThePositionWithinTheList)
{
    EXPECT_EQ(Sel().FSelItem, 1) << "the first unit is selected at start";
    EXPECT_EQ(GetSelDevAddr(), 1);
    EXPECT_EQ(Sel().FidxSelNode, 0);

    window->TreeView1Click(DeviceNode(2));
    // With three units and the third selected, shrinking the list to two moves the selection to
    // the new last unit: item 2, address 2, node 3.
    EquipmentList.Count = 2;   // the last unit left the list
    window->RebuildTree();
    EXPECT_EQ(Sel().FSelItem, 2);
    EXPECT_EQ(GetSelDevAddr(), 2);
    EXPECT_EQ(Sel().FidxSelNode, 3);
    EXPECT_EQ(Control<QTreeWidget>("TreeView1")->currentItem(), DeviceNode(1));

    EquipmentList.Count = 0;
    // An empty list leaves no selection: item 0, address 0, node -1.
    window->RebuildTree();
    EXPECT_EQ(Sel().FSelItem, 0);
    EXPECT_EQ(GetSelDevAddr(), 0);
    EXPECT_EQ(Sel().FidxSelNode, -1);
    EXPECT_EQ(Control<QTreeWidget>("TreeView1")->topLevelItemCount(), 0);
}

TEST_F(MainWindowTest, ProtocolLayoutShowsOnlyWhatTheProtocolFills)
{
    TValuePanel* capacity = ValuePanel(QStringLiteral("stBattCapa"));
    PortInfo.Protocol = 1;
    // Tab 1 is selected first, to show that a protocol without that tab goes back to tab 0.
    Control<QTabWidget>("bsSkinPageControl2")->setCurrentIndex(1);
    window->ApplyProtocolLayout();
    EXPECT_EQ(Control<QLabel>("lblProtocol")->text(), QStringLiteral("1"));
    EXPECT_FALSE(capacity->isVisibleTo(window.get()));
    EXPECT_FALSE(Control<QTabWidget>("bsSkinPageControl2")->tabBar()->isVisibleTo(window.get()));
    EXPECT_EQ(Control<QTabWidget>("bsSkinPageControl2")->currentIndex(), 0);

    PortInfo.Protocol = 0;
    window->ApplyProtocolLayout();
    EXPECT_TRUE(capacity->isVisibleTo(window.get()));
    EXPECT_TRUE(Control<QTabWidget>("bsSkinPageControl2")->tabBar()->isVisibleTo(window.get()));

    // Protocol 7 is unknown, so only the number label changes, and the protocol 0 layout stays as
    // it was.
    PortInfo.Protocol = 7;
    window->ApplyProtocolLayout();
    EXPECT_EQ(Control<QLabel>("lblProtocol")->text(), QStringLiteral("7"));
    EXPECT_TRUE(capacity->isVisibleTo(window.get())) << "an unknown protocol changes only the number";
}

TEST_F(MainWindowTest, DiagnosticReadoutsOnlyWithDebugShow)
{
    // A full refresh without DebugShow leaves every diagnostic readout hidden.
    Ticks(66);
    for (const char* name : {"lblDevID", "lblUpsState", "edtTreeData", "edtArrEq", "edtNode"})
        EXPECT_TRUE(window->findChild<QWidget*>(QString::fromLatin1(name))->isHidden()) << name;

    CommDebug.DebugShow = true;
    // Poll address 3 with a RequestCount of 9 is shown as "Cur[3]:9" at the start of lblDevID.
    EquipmentList.PollAddress = 3;
    DeviceTable[3].RequestCount = 9;
    DeviceTable[1].Status.UpsState = 4;
    DeviceTable[1].LinkState = kLinkOk;
    DeviceTable[1].Mode = 4;
    Ticks(66);
    for (const char* name : {"lblDevID", "lblUpsState", "edtTreeData", "edtArrEq", "edtNode"})
        EXPECT_FALSE(window->findChild<QWidget*>(QString::fromLatin1(name))->isHidden()) << name;
    EXPECT_EQ(Control<QLabel>("lblDevID")->text(), QStringLiteral("Cur[3]:9  Dev[1]:0%;R:0; 0:0/0"));
    EXPECT_EQ(Control<QLabel>("lblUpsState")->text(), QStringLiteral("4(4)"));
    // The whole name field, with the padding the dialogs put there.
    EXPECT_EQ(Control<QLineEdit>("edtTreeData")->text(),
              QStringLiteral("Items:1 Name:UPS-1") + QString(35, QLatin1Char('\r')) + QStringLiteral(" Addr:1 Node:0"));
    EXPECT_EQ(Control<QLineEdit>("edtArrEq")->text(), QStringLiteral("Select:1 Addr:1 SelNode:0"));
    EXPECT_EQ(Control<QLineEdit>("edtNode")->text(), QStringLiteral("FidxSelNode=0FSelDevAddr=1"));
}

TEST_F(MainWindowTest, ExitAsksAndNoKeepsEverythingRunning)
{
    Control<QTimer>("Timer1")->start();
    answer = false;
    // Answering No cancels the close, so close() returns false, the question is asked once, and
    // the timer and port are left running.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(Control<QTimer>("Timer1")->isActive());
    EXPECT_TRUE(port.open);
    EXPECT_EQ(port.closes, 0);
}

TEST_F(MainWindowTest, TerminationClosesWithoutAsking)
{
    Control<QTimer>("Timer1")->start();
    // Shutting down without asking stops the timer and closes the port without a single question.
    window->ShutdownWithoutAsking();
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(Control<QTimer>("Timer1")->isActive());
    EXPECT_FALSE(port.open);
}

}  // namespace
}  // namespace pellor::testing

namespace pellor::testing {
namespace {

TEST_F(MainWindowTest, ExitYesSavesTheSettingsAndClosesThePort)
{
    Control<QTimer>("Timer1")->start();
    // Triggering mni401 switches to Chinese, so that the saved file carries Language=1.
    Control<QAction>("mni401")->trigger();
    answer = true;
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(Control<QTimer>("Timer1")->isActive());
    EXPECT_FALSE(port.open);
    const std::string ini = home.Read("UserParaIni.ini");
    EXPECT_NE(ini.find("[Language]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Language=1"), std::string::npos) << ini;
}

TEST_F(MainWindowTest, ExitNoLeavesTheSettingsFileUnwritten)
{
    // Answering No must not write the settings file at all.
    answer = false;
    window->close();
    EXPECT_TRUE(home.Read("UserParaIni.ini").empty());
}

// Two 42-byte records as the add dialog writes them: node index, address, 40-byte name.
std::string TwoUnitFile()
{
    std::string bytes;
    for (const auto& [address, name] : {std::pair<char, std::string>{5, "Hall A"}, {9, "Hall B"}}) {
        bytes += char(0);
        bytes += address;
        // 1 + 1 + 40 bytes, with each name padded to 40 bytes with carriage returns.
        bytes += name + std::string(40 - name.size(), '\r');
    }
    return bytes;
}

TEST_F(MainWindowTest, CreationLoadsSettingsUnitsAndStartsTheCycle)
{
    std::filesystem::create_directories(home / "Record");
    home.Write("Record/TreeNode.dat", TwoUnitFile());
    // Language=1 selects Chinese, which is why the title and page names below are Chinese;
    // Protocol=1 chooses the layout checked at the end.
    home.Write("UserParaIni.ini", "[CommPort]\nComName=COM4\nProtocol=1\n[Language]\nLanguage=1\n");

    TFrmMain created;
    created.SetExitQuestion([] { return true; });
    // FormCreate() loads the files, creates the Record and Backup folders, builds the tree and
    // starts the timer.
    created.FormCreate();

    EXPECT_TRUE(std::filesystem::is_directory(home / "Record"));
    EXPECT_TRUE(std::filesystem::is_directory(home / "Backup"));
    EXPECT_EQ(created.windowTitle(), QString::fromUtf8("Pellor5000监控"));
    const QTreeWidget* tree = Find<QTreeWidget>(created, "TreeView1");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Hall B"));
    EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0), QString::fromUtf8("曲线图"));
    // The first unit in the file, at address 5, is selected.
    EXPECT_EQ(GetSelDevAddr(), 5) << "the first unit is selected";
    EXPECT_TRUE(Find<QLabel>(created, "StatusPanel3")->text().startsWith(QString::fromUtf8("版本 ")));
    const QTimer* timer = Find<QTimer>(created, "Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 110) << "one wake-up per work tick, standing for eleven 10 ms ticks";
    EXPECT_NE(EventLog, nullptr);
    EXPECT_NE(DataLog, nullptr);
    // The record at address 9, the second unit, is initialised with its address, as lost, and with
    // mode -1.
    EXPECT_EQ(DeviceTable[9].Address, 9);
    EXPECT_EQ(DeviceTable[9].LinkState, kLinkLost);
    EXPECT_EQ(DeviceTable[9].Mode, -1);
    // Protocol 1 fills no capacity, but a backup time.
    EXPECT_TRUE(Find<TValuePanel>(created, "stBattCapaPanel")->isHidden());
    EXPECT_FALSE(Find<TValuePanel>(created, "stBattLivingTimePanel")->isHidden());
}

TEST_F(MainWindowTest, BackupTimeStaysHiddenForProtocolsAboveThree)
{
    // Under protocol 5 the backup time panel is hidden, and the protocol label shows the number.
    home.Write("UserParaIni.ini", "[CommPort]\nProtocol=5\n");
    TFrmMain created;
    created.SetExitQuestion([] { return true; });
    created.FormCreate();
    EXPECT_TRUE(Find<TValuePanel>(created, "stBattLivingTimePanel")->isHidden());
    EXPECT_EQ(Find<QLabel>(created, "lblProtocol")->text(), QStringLiteral("5"));
}

}  // namespace
}  // namespace pellor::testing

namespace pellor::testing {
namespace {

TEST_F(MainWindowTest, DeleteRemovesTheSelectedUnitAndSavesTheList)
{
    std::filesystem::create_directories(home / "Record");
    // Deletes the third unit, so the new last unit is selected.
    window->TreeView1Click(DeviceNode(2));
    Control<QPushButton>("btnDelete")->click();
    ASSERT_EQ(Control<QTreeWidget>("TreeView1")->topLevelItemCount(), 2);
    EXPECT_EQ(GetSelDevAddr(), 2) << "the new last unit is selected";
    EXPECT_EQ(Control<QTreeWidget>("TreeView1")->currentItem(), DeviceNode(1));
    const std::string file = home.Read("Record/TreeNode.dat");
    // Two 42-byte records are left: the address of the first is at byte 1, the second record
    // starts at byte 42, its address is at byte 43, and its name starts at byte 44.
    ASSERT_EQ(file.size(), 84u) << "two records of 42 bytes";
    EXPECT_EQ(file[1], 1);
    EXPECT_EQ(file[43], 2);
    EXPECT_EQ(file.substr(44, 5), "UPS-2");

    window->TreeView1Click(DeviceNode(0));
    // Deleting the first unit moves UPS-2 into position 0, and that unit becomes the selection.
    Control<QPushButton>("btnDelete")->click();
    ASSERT_EQ(Control<QTreeWidget>("TreeView1")->topLevelItemCount(), 1);
    EXPECT_EQ(GetSelDevAddr(), 2) << "the unit that moved into the position is selected";
}

}  // namespace
}  // namespace pellor::testing

namespace pellor::testing {
namespace {

TEST_F(MainWindowTest, DeleteAsksFirstNamingTheUnitWithNoAsTheDefault)
{
    std::filesystem::create_directories(home / "Record");
    // An empty question function makes the window show a real QMessageBox, which the timer below
    // answers.
    window->SetDeleteQuestion({});
    window->TreeView1Click(DeviceNode(1));
    struct Seen
    {
        QString text;
        bool noIsDefault = false;
    };
    // The click blocks inside the message box's own event loop, so a zero-delay timer queued
    // beforehand runs inside that loop. It records the text and the default button, then clicks
    // the given answer. ASSERT_NE here leaves only the lambda. seen must outlive the click.
    auto answerWith = [](QMessageBox::StandardButton answer, Seen& seen) {
        QTimer::singleShot(0, [answer, &seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen.text = box->text();
            seen.noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            box->button(answer)->click();
        });
    };

    Seen first;
    answerWith(QMessageBox::No, first);
    Control<QPushButton>("btnDelete")->click();
    EXPECT_EQ(first.text, QStringLiteral("Delete \"UPS-2\" (address 2) from the equipment tree?"));
    EXPECT_TRUE(first.noIsDefault);
    EXPECT_EQ(Control<QTreeWidget>("TreeView1")->topLevelItemCount(), 3) << "No keeps the unit";

    // After the switch to Chinese the question is in Chinese, and Yes removes the unit.
    Control<QAction>("mni401")->trigger();
    window->TreeView1Click(DeviceNode(1));
    Seen second;
    answerWith(QMessageBox::Yes, second);
    Control<QPushButton>("btnDelete")->click();
    EXPECT_EQ(second.text, QString::fromUtf8("确定要从设备树中删除“UPS-2”(地址 2)吗?"));
    EXPECT_EQ(Control<QTreeWidget>("TreeView1")->topLevelItemCount(), 2) << "Yes deletes it";
}

}  // namespace
}  // namespace pellor::testing
