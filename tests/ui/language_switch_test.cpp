/*
 * Drives the fixture's main window through its language menu and compares every text the operator
 * reads against a table of English and Chinese expectations. TextCases holds one row per text,
 * each with a lambda that fetches it from the window. The same rows therefore serve the switch to
 * Chinese (mni401), the switch back (mni402) and a direct ApplyLanguage call. Further tests check
 * the shared MessageTexts and the port button and status panel after timer ticks. They also check
 * the unit nodes of the device tree, which drop their state text on a switch and regain it on the
 * next full refresh.
 */
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "main_window_fixture.h"
#include "protocol/link_state.h"
#include "ui/main_window/value_panel.h"

namespace pellor::testing {
namespace {

// What the operator reads, widget by widget, in English and in Chinese.
struct TextCase
{
    // Label printed with a failing comparison.
    const char* what;
    // Fetches the text from the window each time a test compares, not when the table is built, so
    // it always reflects the latest switch.
    std::function<QString(TFrmMain&)> read;
    // Expectations are UTF-8 and become QString through fromUtf8 at comparison.
    const char* english;
    const char* chinese;
};

// Value panels are named after the control that shows their number plus "Panel", so "stBattCapa"
// gives "stBattCapaPanel". Find throws when no such panel exists, so a renamed panel fails its
// case.
QString Panel(TFrmMain& w, const char* control)
{
    return Find<TValuePanel>(w, QString::fromLatin1(control) + QStringLiteral("Panel"))->Title();
}

QString Label(TFrmMain& w, const char* name)
{
    return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Turns a check state into text so checked entries fit the same table of strings; mni401 reads
// "no" in English and "yes" in Chinese.
QString Checked(bool checked)
{
    return checked ? QStringLiteral("yes") : QStringLiteral("no");
}

// Column 0 of a page node under a unit node of TreeView1; PageNode(w, 2, 1) is the second page
// under the third unit.
QString PageNode(TFrmMain& w, int unit, int page)
{
    return Find<QTreeWidget>(w, "TreeView1")->topLevelItem(unit)->child(page)->text(0);
}

// Built once, in a function-local static, on the first call. The rows hold no window, only how to
// read from one, so each test passes its own.
const std::vector<TextCase>& TextCases()
{
    // Rows whose two columns match, such as mni400, mni402 and tool 3, check that the switch
    // leaves those texts as they are. Panel titles carry their trailing paragraph markup and are
    // compared exactly, markup included.
    static const std::vector<TextCase> cases = {
        {"caption", [](TFrmMain& w) { return w.windowTitle(); }, "Pellor5000 Monitor", "Pellor5000监控"},
        {"mni100", [](TFrmMain& w) { return Find<QMenu>(w, "mni100")->title(); }, "&System", "系统(&S)"},
        {"mni101", [](TFrmMain& w) { return Find<QAction>(w, "mni101")->text(); }, "&User Set", "用户设置(&U)"},
        {"mni102", [](TFrmMain& w) { return Find<QAction>(w, "mni102")->text(); },
         "Software &Parameter Setting", "软件参数设定(&P)"},
        {"mni103", [](TFrmMain& w) { return Find<QAction>(w, "mni103")->text(); }, "E&xit", "退出(&X)"},
        {"mni200", [](TFrmMain& w) { return Find<QMenu>(w, "mni200")->title(); }, "&Log", "日志(&L)"},
        {"mni201", [](TFrmMain& w) { return Find<QAction>(w, "mni201")->text(); }, "&Event Log", "事件日志(&E)"},
        {"mni202", [](TFrmMain& w) { return Find<QAction>(w, "mni202")->text(); }, "&Data Log", "数据日志(&D)"},
        {"mni203", [](TFrmMain& w) { return Find<QAction>(w, "mni203")->text(); }, "Log &Setting", "日志设定(&S)"},
        {"mni300", [](TFrmMain& w) { return Find<QMenu>(w, "mni300")->title(); }, "&Control", "控制(&C)"},
        {"mni301", [](TFrmMain& w) { return Find<QAction>(w, "mni301")->text(); }, "&Battery Test", "电池自检(&B)"},
        {"mni400", [](TFrmMain& w) { return Find<QMenu>(w, "mni400")->title(); }, "La&nguage", "La&nguage"},
        {"mni401", [](TFrmMain& w) { return Find<QAction>(w, "mni401")->text(); }, "&Chinese", "中文(&C)"},
        {"mni402", [](TFrmMain& w) { return Find<QAction>(w, "mni402")->text(); }, "&English", "&English"},
        // The language entries show which one is in use.
        {"mni401 checked", [](TFrmMain& w) { return Checked(Find<QAction>(w, "mni401")->isChecked()); }, "no", "yes"},
        {"mni402 checked", [](TFrmMain& w) { return Checked(Find<QAction>(w, "mni402")->isChecked()); }, "yes", "no"},
        {"mni500", [](TFrmMain& w) { return Find<QMenu>(w, "mni500")->title(); }, "&Help", "帮助(&H)"},
        {"mni501", [](TFrmMain& w) { return Find<QAction>(w, "mni501")->text(); }, "&About", "关于(&A)"},
        {"mniTurnOn", [](TFrmMain& w) { return Find<QAction>(w, "mniTurnOn")->text(); }, "&Turn On/Off", "开关机(&T)"},
        {"tool 1", [](TFrmMain& w) { return Find<QAction>(w, "ToolButton1")->toolTip(); },
         "Software Parameter Setting", "软件参数设定"},
        {"tool 2", [](TFrmMain& w) { return Find<QAction>(w, "ToolButton2")->toolTip(); }, "Chinese", "中文简体"},
        {"tool 3", [](TFrmMain& w) { return Find<QAction>(w, "ToolButton3")->toolTip(); }, "English", "English"},
        {"tool 4", [](TFrmMain& w) { return Find<QAction>(w, "ToolButton4")->toolTip(); }, "Event Log", "事件日志"},
        {"tool 5", [](TFrmMain& w) { return Find<QAction>(w, "ToolButton5")->toolTip(); }, "Data Log", "数据日志"},
        {"tool 6", [](TFrmMain& w) { return Find<QAction>(w, "ToolButton6")->toolTip(); }, "About", "帮助"},
        {"tool 7", [](TFrmMain& w) { return Find<QAction>(w, "ToolButton7")->toolTip(); }, "Exit", "退出"},
        {"tool 8", [](TFrmMain& w) { return Find<QAction>(w, "ToolButton8")->toolTip(); }, "Log Setting", "日志设定"},
        {"btnSearch", [](TFrmMain& w) { return Find<QPushButton>(w, "btnSearch")->text(); }, "Search", "搜索"},
        {"btnSearch hint", [](TFrmMain& w) { return Find<QPushButton>(w, "btnSearch")->toolTip(); },
         "Search inverters on RS485 network",
         "搜索RS485网络上的逆变器"},
        {"btnNew", [](TFrmMain& w) { return Find<QPushButton>(w, "btnNew")->text(); }, "Append", "添加"},
        {"btnNew hint", [](TFrmMain& w) { return Find<QPushButton>(w, "btnNew")->toolTip(); },
         "Append inverter of need to be Monitored ",
         "在设备树中添加要被监控的逆变器"},
        {"btnDelete", [](TFrmMain& w) { return Find<QPushButton>(w, "btnDelete")->text(); }, "Delete", "删除"},
        {"btnDelete hint", [](TFrmMain& w) { return Find<QPushButton>(w, "btnDelete")->toolTip(); },
         "Delete inverter of need not to be used",
         "从设备树中删除不需要再监控的逆变器"},
        {"btnProperty", [](TFrmMain& w) { return Find<QPushButton>(w, "btnProperty")->text(); }, "Property", "属性"},
        {"btnProperty hint", [](TFrmMain& w) { return Find<QPushButton>(w, "btnProperty")->toolTip(); },
         "View property of inverter",
         "查看设备树中指定的逆变器属性"},
        {"btnAllUnits", [](TFrmMain& w) { return Find<QPushButton>(w, "btnAllUnits")->text(); }, "All Units",
         "全部设备"},
        {"btnAllUnits name", [](TFrmMain& w) { return Find<QPushButton>(w, "btnAllUnits")->accessibleName(); },
         "All Units", "全部设备"},
        {"btnAllUnits hint", [](TFrmMain& w) { return Find<QPushButton>(w, "btnAllUnits")->toolTip(); },
         "The state of every unit at a glance", "一览全部设备的状态"},
        {"data tab", [](TFrmMain& w) { return Find<QTabWidget>(w, "bsSkinPageControl2")->tabText(0); }, "Data", "数据"},
        {"sketch tab", [](TFrmMain& w) { return Find<QTabWidget>(w, "bsSkinPageControl2")->tabText(1); },
         "Sketch Map", "示意图"},
        {"lbInputA", [](TFrmMain& w) { return Label(w, "lbInputA"); }, "Input A Phase V", "输入A相电压"},
        {"lbInputC_I", [](TFrmMain& w) { return Label(w, "lbInputC_I"); }, "Input C Phase A", "输入C相电流"},
        {"lbOutputB", [](TFrmMain& w) { return Label(w, "lbOutputB"); }, "Output B Phase V", "输出B相电压"},
        {"lbOutputA_I", [](TFrmMain& w) { return Label(w, "lbOutputA_I"); }, "Output A Phase A", "输出A相电流"},
        {"load title", [](TFrmMain& w) { return Label(w, "lbLoadTitle"); }, "Load percent", "UPS负载率"},
        {"load B", [](TFrmMain& w) { return Label(w, "lbLoadB"); }, "B phase", "B相"},
        {"DC P", [](TFrmMain& w) { return Panel(w, "stDCInputVP"); }, "DC Input Voltage - P<P align=\"center\"></P>",
         "直流输入电压 - 正<P align=\"center\"></P>"},
        {"DC N", [](TFrmMain& w) { return Panel(w, "stDCInputVN"); }, "DC Input Voltage - N<P align=\"center\"></P>",
         "直流输入电压 - 负<P align=\"center\"></P>"},
        {"backup", [](TFrmMain& w) { return Panel(w, "stBattLivingTime"); },
         "Support Time Of Battery<P align=\"center\"></P>", "电池后备时间<P align=\"center\"></P>"},
        {"capacity", [](TFrmMain& w) { return Panel(w, "stBattCapa"); },
         "Capability of Battery<P align=\"center\"></P>",
         "电池容量率<P align=\"center\"></P>"},
        {"frequency", [](TFrmMain& w) { return Panel(w, "stOutputFreq"); }, "Output Frequence<P align=\"center\"></P>",
         "输出频率<P align=\"center\"></P>"},
        {"charge P", [](TFrmMain& w) { return Panel(w, "stBattChageCP"); },
         "Battery charge current - P<P align=\"center\"></P>", "电池充电电流 - 正<P align=\"center\"></P>"},
        {"charge N", [](TFrmMain& w) { return Panel(w, "stBattChageCN"); },
         "Battery charge current - N<P align=\"center\"></P>", "电池充电电流 - 负<P align=\"center\"></P>"},
        {"temperature", [](TFrmMain& w) { return Panel(w, "stBattTemp"); },
         "Battery temperature<P align=\"center\"></P>",
         "电池温度<P align=\"center\"></P>"},
        {"chart 1", [](TFrmMain& w) { return Label(w, "Chart1Title"); }, "Input Voltage(V)", "输入电压(V)"},
        {"chart 2", [](TFrmMain& w) { return Label(w, "Chart2Title"); }, "Output Voltage(V)", "输出电压(V)"},
        {"grpSwitch", [](TFrmMain& w) { return Find<QGroupBox>(w, "grpSwitch")->title(); }, "Switch Status", "开关状态"},
        {"grpSwitch hint", [](TFrmMain& w) { return Find<QGroupBox>(w, "grpSwitch")->toolTip(); },
         "ON express switch is closed,OFF express switch is open", "ON为闭合,OFF为断开"},
        {"grpAlarm", [](TFrmMain& w) { return Find<QGroupBox>(w, "grpAlarm")->title(); }, "Alarm", "告警"},
        {"input switch", [](TFrmMain& w) { return Label(w, "lbInputSwitch"); }, "Input Switch Status:", "输入开关状态:"},
        {"bypass switch", [](TFrmMain& w) { return Label(w, "lbBypassSwitch"); }, "Bypass Switch Status:",
         "旁路开关状态:"},
        {"output switch", [](TFrmMain& w) { return Label(w, "lbOutputSwitch"); }, "Output Switch Status:",
         "输出开关状态:"},
        {"maintenance switch", [](TFrmMain& w) { return Label(w, "lbMaintSwitch"); }, "Manu-Bypass Switch Status:",
         "维修旁路开关状态:"},
        {"input supply", [](TFrmMain& w) { return Label(w, "lbInputSupply"); }, "Input Supply Power Status:",
         "输入供电状态:"},
        {"UPS supply", [](TFrmMain& w) { return Label(w, "lbUpsSupply"); }, "UPS Supply Power Status:", "UPS供电状态:"},
        {"page node 1", [](TFrmMain& w) { return PageNode(w, 0, 0); }, "Real-time Info", "实时信息"},
        {"page node 2", [](TFrmMain& w) { return PageNode(w, 2, 1); }, "Graph", "曲线图"},
        {"version", [](TFrmMain& w) { return Label(w, "StatusPanel3").section(QLatin1Char(' '), 0, 0); }, "Version",
         "版本"},
        {"backup unit", [](TFrmMain& w) { return Find<TValuePanel>(w, "stBattLivingTimePanel")->Unit(); }, "Minute",
         "分钟"},
        // Qt's own texts, from the Qt translations the system provides.
        {"Qt's Yes",
         [](TFrmMain&) {
             // A fresh box is built on each read, so its Yes text comes from whichever Qt
             // translation is installed at that moment; this row checks that the switch reaches
             // Qt's own texts too.
             QMessageBox box;
             box.setStandardButtons(QMessageBox::Yes);
             return box.button(QMessageBox::Yes)->text();
         },
         "&Yes", "是(&Y)"},
    };
    return cases;
}

// Runs both directions in one window. The English pass after the Chinese one shows that every text
// is written again rather than left over from construction. It also shows that the stored Language
// follows each menu entry: 1 for mni401, 0 for mni402.
TEST_F(MainWindowTest, MenuSwitchesEveryTextBothWays)
{
    Control<QAction>("mni401")->trigger();
    EXPECT_EQ(Language, 1);
    for (const TextCase& c : TextCases())
        EXPECT_EQ(c.read(*window), QString::fromUtf8(c.chinese)) << c.what;

    Control<QAction>("mni402")->trigger();
    EXPECT_EQ(Language, 0);
    for (const TextCase& c : TextCases())
        EXPECT_EQ(c.read(*window), QString::fromUtf8(c.english)) << c.what;
}

TEST_F(MainWindowTest, AnyLanguageValueButOneIsEnglish)
{
    Language = 2;
    // No menu entry produces 2, so ApplyLanguage is called directly to render it.
    window->ApplyLanguage();
    for (const TextCase& c : TextCases())
        EXPECT_EQ(c.read(*window), QString::fromUtf8(c.english)) << c.what;
    EXPECT_EQ(Language, 2) << "the value itself is kept for the settings file";
}

// MessageTexts is a shared table indexed by MessageTextIndex, which the menu switch refills for
// the chosen language.
TEST_F(MainWindowTest, SharedMessagesFollowTheSwitch)
{
    Control<QAction>("mni401")->trigger();
    // kMsgPortRetrying has no Chinese row here, so only the English pass checks its text.
    const std::pair<MessageTextIndex, const char*> chinese[] = {
        {kMsgOpenCom, "开启串口"},   {kMsgCloseCom, "关闭串口"},       {kMsgPortIsLink, "  已开启"},
        {kMsgComClosed, "串口已关闭"}, {kMsgOpenPortError, "开启串口时出错,请检查串口设置!"},
        {kMsgNoSupply, "均不供电"},  {kMsgMainsSupply, "市电供电"},    {kMsgBatterySupply, "电池供电"},
        {kMsgInverterSupply, "逆变供电"}, {kMsgBypassSupply, "旁路供电"}, {kMsgEcoSupply, "ECO"},
        {kMsgJointSupply, "联合供电"},
    };
    // Failures print the index, since the pairs carry no name.
    for (const auto& [index, text] : chinese)
        EXPECT_EQ(MessageTexts[index], QString::fromUtf8(text)) << index;

    Control<QAction>("mni402")->trigger();
    const std::pair<MessageTextIndex, const char*> english[] = {
        {kMsgOpenCom, "Open COM"},
        {kMsgCloseCom, "Close COM"},
        {kMsgPortIsLink, " is Link"},
        {kMsgComClosed, "COM is closed"},
        {kMsgOpenPortError, "There was an error to open serial port,please check the serial port settings !"},
        {kMsgNoSupply, "No Supply"},
        {kMsgMainsSupply, "Mains Supply"},
        {kMsgBatterySupply, "Battery Supply"},
        {kMsgInverterSupply, "Inverter Supply"},
        {kMsgBypassSupply, "Bypass Supply"},
        {kMsgEcoSupply, "ECO"},
        {kMsgJointSupply, "Joint Power Supply"},
        {kMsgPortRetrying, "Retrying %1 in %2 s"},
    };
    for (const auto& [index, text] : english)
        EXPECT_EQ(MessageTexts[index], QString::fromUtf8(text)) << index;
    // In English, every slot after kMsgPortRetrying up to kMessageTextCount must stay empty.
    for (int i = kMsgPortRetrying + 1; i < kMessageTextCount; ++i)
        EXPECT_TRUE(MessageTexts[i].isEmpty()) << i;
}

// The fixture's fake port starts open, so 11 calls of Timer1Timer put "Close COM" on the button
// before the switch. After the switch, the same number of calls must bring the Chinese caption.
TEST_F(MainWindowTest, PortButtonTakesTheNewLanguageWithinOneWorkTick)
{
    Ticks(11);
    ASSERT_EQ(Control<QPushButton>("btnCom")->text(), QStringLiteral("Close COM"));
    Control<QAction>("mni401")->trigger();
    Ticks(11);
    EXPECT_EQ(Control<QPushButton>("btnCom")->text(), QString::fromUtf8("关闭串口"));
    // The status panel joins the port name with kMsgPortIsLink, whose Chinese text begins with two
    // spaces, giving "COM1  已开启".
    EXPECT_EQ(Control<QLabel>("StatusPanel1")->text(), QString::fromUtf8("COM1  已开启"));
}

TEST_F(MainWindowTest, UnitNodesLoseTheirStateUntilTheNextFullRefresh)
{
    // DeviceTable[1] is the record behind the first node, whose unit the fixture lists with
    // address 1. Linked with mode 4, it reads "(Online)" after FullRefresh, which is 66 ticks.
    DeviceTable[1].LinkState = kLinkOk;
    DeviceTable[1].Mode = 4;
    FullRefresh();
    ASSERT_EQ(Control<QTreeWidget>("TreeView1")->topLevelItem(0)->text(0), QStringLiteral("UPS-1  (Online)"));
    // Clicking the first page under the second unit selects address 2, the address the fixture
    // gives UPS-2, so the test can show the switch keeps the selection.
    window->TreeView1Click(Control<QTreeWidget>("TreeView1")->topLevelItem(1)->child(0));
    Control<QAction>("mni401")->trigger();
    // The switch rewrites node captions to the bare unit name, dropping the state suffix.
    EXPECT_EQ(Control<QTreeWidget>("TreeView1")->topLevelItem(0)->text(0), QStringLiteral("UPS-1"));
    EXPECT_EQ(GetSelDevAddr(), 2) << "the selected position is kept";
    FullRefresh();
    // The next full refresh puts the state back, now in Chinese, with the same two-space
    // separator.
    EXPECT_EQ(Control<QTreeWidget>("TreeView1")->topLevelItem(0)->text(0), QString::fromUtf8("UPS-1  (市电状态)"));
}

}  // namespace
}  // namespace pellor::testing
