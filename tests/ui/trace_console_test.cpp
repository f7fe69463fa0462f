// The communication window shown as the trace console: frame lines, counters, the diagnostic
// grid, the send mode and the manual send.
#include "ui/frm_com.h"

#include "service/comm_host.h"

#include "engine/poll_engine.h"
#include "equipment/equipment_list.h"
#include "modal_catcher.h"
#include "protocol/device_table.h"
#include "protocol/program_state.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "support/log_capture.h"
#include "support/pty_pair.h"
#include "support/scoped_env.h"
#include "widget_test_app.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace pellor {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// Finds a child of the window by object name, records a non-fatal failure naming it when none
// matches, and returns what findChild gave.
template <typename T> T* Child(QWidget& window, const char* name)
{
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Sends one double-click event, with no press or release around it, five pixels in from the
// target's top-left corner; callers pass a scroll area's viewport, the widget that takes the mouse
// events of a QPlainTextEdit or QTableWidget.
void DoubleClick(QWidget* target)
{
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Each test starts from a reset program state with one unit in the equipment list, a temporary
// home folder holding an empty dev folder, and no window until Open is called.
class TraceConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::EnsureQtApp();
        ResetProgramState();
        // The engine asks nobody while the list is empty.
        EquipmentList.Entries[0].Address = 1;
        // Count 1 with address 1 leaves one unit to poll, whose request the manual-mode tests
        // watch for on the line.
        EquipmentList.Count = 1;
        PortInfo.Protocol = 2;
        PortInfo.ComName = "COM0"; // no port unless a test links one
        PortInfo.ReadIntervalTimeout = 20;
        RecInterval = 0;
        // Open places the pty's link here under the name COM1, which is how a test gives the host
        // a port.
        std::filesystem::create_directories(logs.folder.path() / "dev");
    }
    void TearDown() override
    {
        // The window was built on the host, so it goes first; the state is reset afterwards so
        // globals this test set do not reach the next one.
        com.reset();
        host.reset();
        ResetProgramState();
    }

    // Creates the window on COM1 linked to the pty (or on no port) with the tick stopped, so the
    // test steps the engine itself, and shows it.
    void Open(test::TPtyPair* pty = nullptr)
    {
        if (pty != nullptr) {
            // create_symlink throws if the name already exists, so a test that opens twice with a
            // pty removes the old link before calling this again.
            std::filesystem::create_symlink(pty->SlavePath(), logs.folder.path() / "dev" / "COM1");
            PortInfo.ComName = "COM1";
        }
        // Any previous window and host are dropped in that order before new ones are made, so no
        // window outlives the host it was built on.
        com.reset();
        host.reset();
        host = std::make_unique<TCommHost>();
        com = std::make_unique<TFrmCom>(*host);
        // With the host's timer stopped right after construction, the engine moves only through
        // Ticks and the calls the test makes.
        host->Timer1().stop();
        com->show();
        // Lets the show events run; the first test checks that the trace is on once this returns.
        QApplication::processEvents();
    }
    // Each pass is one engine tick; tests count them, as in two ticks to build and then transmit a
    // request.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            host->Engine().Timer1Timer();
    }
    void Receive(const Bytes& bytes)
    {
        // Hands the bytes to the engine as if they came from the port, so the receive memo and
        // counters change without any line.
        host->Engine().Comm1ReceiveData(bytes.data(), static_cast<uint16_t>(bytes.size()));
    }
    void SelectManual() { Child<QRadioButton>(*com, "rgSendModeManual")->click(); }
    // Callers select manual mode first, since both the text box and the send button are disabled
    // in Auto.
    void SendByHand(const QString& text)
    {
        Child<QLineEdit>(*com, "edtTx")->setText(text);
        Child<QPushButton>(*com, "btnMSend")->click();
    }
    QString Memo(const char* name) { return Child<QPlainTextEdit>(*com, name)->toPlainText(); }
    QString Cell(int row, int column)
    {
        return Child<QTableWidget>(*com, "strGrdDbg")->item(row, column)->text();
    }

    test::LogCapture logs;
    // Points the program's home at the capture folder; it is declared after logs, so it is built
    // from that folder and destroyed, restoring the variable, before the folder goes.
    test::ScopedEnv home{"PELLOR5000_HOME", logs.folder.path().string()};
    std::unique_ptr<TCommHost> host;
    // The window holds a reference to the host, which is why TearDown and Open always reset it
    // before the host.
    std::unique_ptr<TFrmCom> com;
};

TEST_F(TraceConsoleTest, ShowingStartsTheTraceAndBothAsciiBoxesSelectHex)
{
    Open();
    EXPECT_TRUE(host->Engine().TraceVisible());
    EXPECT_TRUE(Child<QCheckBox>(*com, "checkbox1")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(*com, "CheckBox2")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(*com, "edtTx")->isEnabled()) << "disabled while the mode is Auto";
    EXPECT_FALSE(Child<QPushButton>(*com, "btnMSend")->isEnabled());
}

TEST_F(TraceConsoleTest, FrameLinesInBothDisplayModes)
{
    PortInfo.Protocol = 0; // activation would tick the boxes again for Modbus
    Open();
    const Bytes frame{0x01, 0x03, 0x02, 0x00, 0x0A};
    struct Case
    {
        const char* memo;
        const char* box;
        bool hex;
        QString line;
    };
    // Each case clears one memo, sets its box, then pushes the same five bytes through Receive for
    // MemoRx or TransmitFrame for MemoTx; in hex each byte is two upper-case digits and a space,
    // and with the box off the line is as the table gives.
    const Case cases[] = {
        {"MemoRx", "checkbox1", true, QStringLiteral("01 03 02 00 0A ")},
        {"MemoRx", "checkbox1", false, QString::fromLatin1("\x7f\x7f\x7f\x7f\n")},
        {"MemoTx", "CheckBox2", true, QStringLiteral("01 03 02 00 0A ")},
        {"MemoTx", "CheckBox2", false, QString::fromLatin1("\x7f\x7f\x7f\x7f\n")},
    };
    for (const Case& c : cases) {
        Child<QPlainTextEdit>(*com, c.memo)->clear();
        Child<QCheckBox>(*com, c.box)->setChecked(c.hex);
        // Both sides are wrapped so that the texts are compared, not the char pointers.
        if (QLatin1String(c.memo) == QLatin1String("MemoRx"))
            Receive(frame);
        else
            host->Engine().TransmitFrame(frame.data(), static_cast<uint16_t>(frame.size()));
        EXPECT_EQ(Memo(c.memo), c.line) << c.memo << " hex " << c.hex;
    }
}

TEST_F(TraceConsoleTest, TheFourHundredFirstLineEmptiesTheMemoFirst)
{
    Open();
    // Each Receive adds one line; i runs 0 to 399 cast to one byte, so the 400th line holds 399
    // mod 256 = 143, written 8F.
    for (int i = 0; i < 400; ++i)
        Receive({static_cast<uint8_t>(i)});
    auto* memo = Child<QPlainTextEdit>(*com, "MemoRx");
    EXPECT_EQ(memo->document()->blockCount(), 400);
    EXPECT_TRUE(Memo("MemoRx").endsWith(QStringLiteral("8F ")));
    // At 400 lines the next frame first empties the memo, leaving only its own line.
    Receive({0xAB, 0xCD});
    EXPECT_EQ(Memo("MemoRx"), QStringLiteral("AB CD "));
}

TEST_F(TraceConsoleTest, NothingIsWrittenWhileHidden)
{
    Open();
    com->hide();
    EXPECT_FALSE(host->Engine().TraceVisible());
    Receive({0x01});
    host->Engine().TransmitFrame(Bytes{0x02}.data(), 1);
    EXPECT_EQ(Memo("MemoRx"), QString());
    EXPECT_EQ(Memo("MemoTx"), QString());
    EXPECT_EQ(CommDebug.RxCount, 1) << "the counters run all the time";
    EXPECT_EQ(CommDebug.TxCount, 1);
}

TEST_F(TraceConsoleTest, SummaryLabelsAfterEachTick)
{
    struct Case
    {
        int32_t tx, rx, ackOk;
        std::array<int32_t, 6> errors;
        const char* info;
        const char* err;
    };
    // Info shows Send, AcK and AckOK from the counters and Rate as AckOK over Send in percent to
    // one decimal: 9 / 12 gives 75.0 and 1 / 3 gives 33.3, while zero sends show 0.0. Err lists a
    // letter A to F for each non-zero error counter in index order, so {3,0,0,1,0,0} gives A:3;
    // D:1;.
    const Case cases[] = {
        {0, 0, 0, {}, "Send:0;  AcK:0;  AckOK:0;  Rate:0.0", ""},
        {12, 11, 0, {3, 0, 0, 1, 0, 0}, "Send:12;  AcK:11;  AckOK:0;  Rate:0.0", "A:3; D:1; "},
        {12, 11, 9, {0, 0, 0, 0, 0, 2}, "Send:12;  AcK:11;  AckOK:9;  Rate:75.0", "F:2; "},
        {3,
         1,
         1,
         {1, 1, 1, 1, 1, 1},
         "Send:3;  AcK:1;  AckOK:1;  Rate:33.3",
         "A:1; B:1; C:1; D:1; E:1; F:1; "},
    };
    Open();
    for (const Case& c : cases) {
        CommDebug.TxCount = c.tx;
        CommDebug.RxCount = c.rx;
        CommDebug.AckOkCount = c.ackOk;
        CommDebug.ErrorCount = c.errors;
        // The labels are refreshed by a tick, so counters written directly show up after one.
        Ticks(1);
        EXPECT_EQ(Child<QLabel>(*com, "lb_CommInfo")->text(), QString::fromLatin1(c.info));
        EXPECT_EQ(Child<QLabel>(*com, "lb_CommErr")->text(), QString::fromLatin1(c.err));
    }
}

TEST_F(TraceConsoleTest, GridShowsOneHundredCodesFromTheFirstCode)
{
    Open();
    host->Engine().RejectedFrames() = 7;
    host->Engine().DiagCounters[100] = 9;
    DeviceAt(5).RequestCount = 42;
    struct Case
    {
        int first;
        bool hex;
        int row;
        const char* code;
        const char* value;
    };
    // Row r holds code first+r, so from 1001 row 99 is 1100, showing DiagCounters[100] = 9; code
    // 1000 shows the 7 of RejectedFrames and code 205 the 42 of unit 5's RequestCount. With chkHex
    // the value is four upper-case hex digits, so 42 reads 002A.
    const Case cases[] = {
        {1000, false, 0, "1000", "7"},  {1000, false, 99, "1099", "0"}, {1001, false, 99, "1100", "9"},
        {1050, false, 51, "1101", "0"}, {1150, false, 0, "1150", "0"},  {205, false, 0, "205", "42"},
        {200, true, 5, "205", "002A"},  {0, false, 21, "21", "0"},
    };
    auto* first = Child<QSpinBox>(*com, "medtAddr");
    EXPECT_EQ(first->maximum(), 9000);
    EXPECT_EQ(Child<QTableWidget>(*com, "strGrdDbg")->rowCount(), 100);
    for (const Case& c : cases) {
        first->setValue(c.first);
        Child<QCheckBox>(*com, "chkHex")->setChecked(c.hex);
        // The grid is filled on a tick, which picks up the first code and hex setting just set.
        Ticks(1);
        EXPECT_EQ(Cell(c.row, 0), QString::fromLatin1(c.code)) << c.first << " row " << c.row;
        EXPECT_EQ(Cell(c.row, 1), QString::fromLatin1(c.value)) << c.first << " row " << c.row;
    }
}

TEST_F(TraceConsoleTest, DoubleClicksEmptyOneMemoOrZeroTheDiagnostics)
{
    Open();
    Receive({0x01});
    host->Engine().TransmitFrame(Bytes{0x02}.data(), 1);
    host->Engine().DebugVars[kDebugPollTicks] = 5;
    host->Engine().RejectedFrames() = 3;

    // Double-clicking MemoTx empties only that memo, leaving MemoRx and the counters as they were.
    DoubleClick(Child<QPlainTextEdit>(*com, "MemoTx")->viewport());
    EXPECT_EQ(Memo("MemoTx"), QString());
    EXPECT_EQ(Memo("MemoRx"), QStringLiteral("01 "));
    EXPECT_EQ(CommDebug.TxCount, 1) << "a double click leaves the counters";

    // The grid's double click zeroes the engine's debug values and its rejected-frame count.
    DoubleClick(Child<QTableWidget>(*com, "strGrdDbg")->viewport());
    EXPECT_EQ(host->Engine().DebugVars[kDebugPollTicks], 0);
    EXPECT_EQ(host->Engine().RejectedFrames(), 0);

    CommDebug.ErrorCount[kFrameErrorAdr] = 4;
    host->Engine().TransmitFrame(Bytes{0x03}.data(), 1);
    // Clear empties MemoRx and zeroes the traffic and error counters.
    Child<QPushButton>(*com, "btnClrRx")->click();
    EXPECT_EQ(Memo("MemoRx"), QString());
    EXPECT_EQ(Memo("MemoTx"), QStringLiteral("03 ")) << "Clear empties the receive memo only";
    EXPECT_EQ(CommDebug.TxCount, 0);
    EXPECT_EQ(CommDebug.RxCount, 0);
    EXPECT_EQ(CommDebug.ErrorCount[kFrameErrorAdr], 0);
}

TEST_F(TraceConsoleTest, ManualStopsNewRequestsAndLeavingTheConsoleResumesThem)
{
    // Closing it and hiding it (as the About dialog does) both hand the bus back.
    const std::function<void(QWidget&)> leave[] = {[](QWidget& w) { w.close(); },
                                                   [](QWidget& w) { w.hide(); }};
    for (const auto& leaveConsole : leave) {
        test::TPtyPair pty;
        // Each pass makes a new pty, so the COM1 link of the previous pass is removed before Open
        // links again.
        std::filesystem::remove(logs.folder.path() / "dev" / "COM1");
        // Counters start from zero so each pass sees only its own transmission.
        CommDebug = TCommDebug{};
        Open(&pty);
        ASSERT_TRUE(host->IsCommOpen());
        SelectManual();
        // ManualMode reads 0xFF while the console is in manual and 0 once it is left.
        EXPECT_EQ(ManualMode, 0xFF);
        EXPECT_TRUE(Child<QPushButton>(*com, "btnMSend")->isEnabled());
        // Thirty ticks in manual build no request and put nothing on the line.
        Ticks(30);
        EXPECT_EQ(CommDebug.TxCount, 0);
        EXPECT_EQ(pty.PendingAtMaster(), 0u);

        leaveConsole(*com);
        EXPECT_EQ(ManualMode, 0);
        EXPECT_FALSE(host->Engine().TraceVisible());
        EXPECT_FALSE(Child<QPushButton>(*com, "btnMSend")->isEnabled());
        Ticks(2); // build, then transmit
        EXPECT_EQ(CommDebug.TxCount, 1);
        // The unit's eight-byte request arrives at the pty's master end.
        EXPECT_EQ(pty.Read(8, 1s).size(), 8u);
        com.reset();
        host.reset();
    }
}

TEST_F(TraceConsoleTest, ManualFrameReachesTheLineUnchangedAndLeavesLinkCountersAlone)
{
    test::TPtyPair pty;
    Open(&pty);
    SelectManual();
    Ticks(1);
    struct Link
    {
        int32_t requests, replies, receptions, fails;
        uint8_t state;
        bool operator==(const Link&) const = default;
    };
    // Snapshots request, reply, reception and fail counts and the link state of every device
    // record, to compare after the manual send.
    auto links = [] {
        std::vector<Link> all;
        for (unsigned a = 0; a < kDeviceCount; ++a) {
            const DeviceRecord& r = DeviceAt(a);
            all.push_back({r.RequestCount, r.ReplyCount, r.ReceptionCount, r.FailCount, r.LinkState});
        }
        return all;
    };
    const std::vector<Link> before = links();
    SendByHand(QStringLiteral("01 04 75 30 00 01 2B C9"));
    const Bytes frame{0x01, 0x04, 0x75, 0x30, 0x00, 0x01, 0x2B, 0xC9};
    EXPECT_EQ(pty.Read(frame.size(), 1s), frame);
    EXPECT_EQ(Memo("MemoTx"), QStringLiteral("01 04 75 30 00 01 2B C9 "));
    EXPECT_EQ(CommDebug.TxCount, 1);
    // Further ticks must not send the frame again.
    Ticks(15);
    EXPECT_EQ(pty.PendingAtMaster(), 0u) << "sent once";
    EXPECT_TRUE(links() == before) << "no unit's link counters moved";
}

TEST_F(TraceConsoleTest, ManualFrameTakesThePlaceOfARequestUnderWay)
{
    // With three sends per request the engine would send the buffer again after 11 ticks, and
    // count it for its unit; the hand-typed frame must not go out in that unit's name.
    PortInfo.MaxReSend = 3;
    test::TPtyPair pty;
    Open(&pty);
    Ticks(2); // build, transmit
    ASSERT_EQ(CommDebug.TxCount, 1);
    const Bytes request = pty.Read(8, 1s);
    // PollAddress names the unit whose request was just sent.
    const uint8_t unit = EquipmentList.PollAddress;
    const int32_t requests = DeviceAt(unit).RequestCount;
    SelectManual();
    SendByHand(QStringLiteral("01 03 00 00 00 01"));
    EXPECT_EQ(pty.Read(6, 1s), (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}));
    // Twenty-five ticks run past the 11 after which, per the comment above, the buffer would go
    // out again.
    Ticks(25);
    EXPECT_EQ(pty.PendingAtMaster(), 0u);
    EXPECT_EQ(DeviceAt(unit).RequestCount, requests);
    // Two transmissions only: the unit's request and the hand-typed frame.
    EXPECT_EQ(CommDebug.TxCount, 2);
}

TEST_F(TraceConsoleTest, TextsBeyondTheBufferSendNothing)
{
    struct Case
    {
        int bytes;
        uint8_t language;
        bool sent;
        QString message;
    };
    // Each byte is typed as "5A ", so 257 bytes is one over and 256 fits exactly; the refusal text
    // follows Language, 0 and 1 giving the two texts.
    const Case cases[] = {
        {300, 0, false, QStringLiteral("The frame is longer than 256 bytes and was not sent.")},
        {257, 1, false, QString::fromUtf8("报文超过 256 字节，未发送。")},
        {256, 0, true, QString()},
    };
    test::TPtyPair pty;
    Open(&pty);
    SelectManual();
    Ticks(1);
    for (const Case& c : cases) {
        Language = c.language;
        CommDebug.TxCount = 0;
        // Filling the buffer with 0xEE shows whether a refused text wrote any of it.
        TxBuffer.fill(0xEE);
        QString text;
        for (int i = 0; i < c.bytes; ++i)
            text += QStringLiteral("5A ");
        // Collects the texts of message boxes raised during the send, for the checks below.
        test::TModalCatcher catcher;
        SendByHand(text);
        EXPECT_EQ(CommDebug.TxCount, c.sent ? 1 : 0) << c.bytes;
        if (c.sent) {
            EXPECT_TRUE(catcher.Messages.isEmpty());
            EXPECT_EQ(pty.Read(256, 1s), Bytes(256, 0x5A));
        } else {
            EXPECT_EQ(catcher.Messages, QStringList{c.message});
            EXPECT_EQ(TxBuffer[0], 0xEE) << "the buffer is untouched";
            EXPECT_EQ(TxBuffer[255], 0xEE);
            EXPECT_EQ(pty.PendingAtMaster(), 0u);
        }
    }
}

TEST_F(TraceConsoleTest, ActivationTicksBothAsciiBoxesForModbus)
{
    Open();
    Child<QCheckBox>(*com, "checkbox1")->setChecked(false);
    Child<QCheckBox>(*com, "CheckBox2")->setChecked(false);
    // Clearing the active window and letting events run first turns the next setActiveWindow into
    // a fresh activation, the event that ticks the boxes.
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    QApplication::setActiveWindow(com.get());
    ASSERT_TRUE(com->isActiveWindow());
    EXPECT_TRUE(Child<QCheckBox>(*com, "checkbox1")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(*com, "CheckBox2")->isChecked());
}

TEST_F(TraceConsoleTest, DebugShowFollowsItsBoxBothWays)
{
    CommDebug.DebugShow = true;
    Open();
    EXPECT_TRUE(Child<QCheckBox>(*com, "chkDbgShow")->isChecked());
    // The box starts from CommDebug.DebugShow when the window opens, and clicking it writes back
    // to that flag.
    Child<QCheckBox>(*com, "chkDbgShow")->click();
    EXPECT_FALSE(CommDebug.DebugShow);
}

} // namespace
} // namespace pellor
