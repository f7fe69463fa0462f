#include "engine/poll_engine.h"

#include "engine/change_detection.h"
#include "equipment/equipment_list.h"
#include "fake_port.h"
#include "log/event_record.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/modbus_codec.h"
#include "protocol/modbus_frame.h"
#include "protocol/program_state.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellor {
namespace {

// A codec that builds a numbered 8-byte frame for its device (or the search address) and
// accepts or rejects every chunk as told.
class ScriptedCodec : public TCodec
{
public:
    ScriptedCodec() : TCodec(pellor::TxBuffer.data(), pellor::RxBuffer.data()) {}

    void BuildRequest() override
    {
        ++Builds;
        const uint8_t address = SearchMode != 0 ? SearchAddress : Device;
        for (int i = 0; i < 8; ++i)
            TxBuffer[i] = static_cast<uint8_t>(i == 0 ? address : Builds);
        TxLength = Length;
        TargetAddress = address;
        BuiltFor.push_back(address);
    }
    bool DecodeReply(const uint8_t*, int length) override
    {
        LastLength = length;
        MeasurementsDecoded = Accept && Measurements;
        return Accept;
    }

    uint8_t Device = 1;
    int Length = 8;
    bool Accept = true;
    bool Measurements = true; // an accepted reply carries the unit's voltages
    int Builds = 0;
    int LastLength = -1;
    std::vector<uint8_t> BuiltFor;
};

class FakeSearch : public TSearchHooks
{
public:
    explicit FakeSearch(uint8_t last) : last(last) {}
    uint8_t NextSearchAddress() override
    {
        ++next;
        if (next > last)
            SearchMode = 0;
        return next;
    }
    void ReportFoundAddress(uint8_t address) override { Found.push_back(address); }

    uint8_t next = 4;
    uint8_t last;
    std::vector<uint8_t> Found;
};

// What one tick left behind.
struct TickView
{
    int State;
    int SendCount;
    friend bool operator==(const TickView&, const TickView&) = default;
};
std::ostream& operator<<(std::ostream& os, const TickView& v)
{
    return os << "{" << v.State << "," << v.SendCount << "}";
}

class PollEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        PortInfo.Protocol = 2;
        RecInterval = 0;
        engine.SetCodec(2, &codec);
        port.Open(PortConfig{});
    }

    // Runs n ticks; returns the ticks (1-based, counted from the first tick of this test) at
    // which a frame went out and, in views, what each tick left behind.
    std::vector<int> Run(int n, std::vector<TickView>* views = nullptr)
    {
        std::vector<int> sentAt;
        for (int i = 0; i < n; ++i) {
            const std::size_t before = port.Sent.size();
            engine.Timer1Timer();
            ++ticks;
            if (port.Sent.size() != before)
                sentAt.push_back(ticks);
            if (views != nullptr)
                views->push_back({engine.EngineState(), engine.SendCount()});
        }
        return sentAt;
    }

    void Receive(std::vector<uint8_t> chunk)
    {
        engine.Comm1ReceiveData(chunk.data(), static_cast<uint16_t>(chunk.size()));
    }

    test::LogCapture logs;
    test::FakePort port;
    ScriptedCodec codec;
    TPollEngine engine{port};
    int ticks = 0;
};

TEST_F(PollEngineTest, DefaultsSendOncePerRequestEveryThirteenTicks)
{
    std::vector<TickView> views;
    EXPECT_EQ(Run(14, &views), (std::vector<int>{2}));
    std::vector<TickView> expected{{5, 0}, {2, 1}};
    for (int i = 0; i < 10; ++i)
        expected.push_back({1, 1});
    expected.push_back({2, 2}); // gives up
    expected.push_back({5, 0}); // builds the next request
    EXPECT_EQ(views, expected);
    EXPECT_EQ(Run(26), (std::vector<int>{15, 28}));
    EXPECT_EQ(codec.Builds, 4);
    EXPECT_EQ(CommDebug.TxCount, 3);
}

TEST_F(PollEngineTest, TransmissionsPerRequestFollowMaxReSend)
{
    struct Case
    {
        uint8_t maxReSend;
        std::vector<int> sentAt; // within the first 40 ticks
        int builds;
    };
    const std::vector<Case> cases{
        {2, {2, 15, 28}, 4},     // once per request, 13 ticks a request
        {3, {2, 13, 26, 37}, 2}, // twice, 11 ticks apart, 24 ticks a request
        {1, {}, 20},             // built every second tick, never sent
        {0, {}, 20},
    };
    for (const Case& c : cases) {
        engine.CloseCommPort(); // abandons the request of the case before; SetUp reopens
        SetUp();
        codec.Builds = 0;
        ticks = 0;
        port.Sent.clear();
        PortInfo.MaxReSend = c.maxReSend;
        EXPECT_EQ(Run(40), c.sentAt) << int(c.maxReSend);
        EXPECT_EQ(codec.Builds, c.builds) << int(c.maxReSend);
    }
}

TEST_F(PollEngineTest, AnsweredDeviceAlternatesFailCountAndIsLoggedOnce)
{
    // One reply after every transmission: FailCount is 1 while a request waits, 0 after the reply.
    for (int request = 0; request < 3; ++request) {
        Run(2);
        EXPECT_EQ(DeviceAt(1).FailCount, 1);
        Receive({1, 4, 0, 0});
        EXPECT_EQ(DeviceAt(1).FailCount, 0);
        EXPECT_EQ(DeviceAt(1).LinkState, kLinkOk);
        Run(11);
    }
    EXPECT_EQ(DeviceAt(1).ReplyCount, 3);
    EXPECT_EQ(DeviceAt(1).ReceptionCount, 3);
    EXPECT_EQ(CommDebug.AckOkCount, 3);
    // Port recovered at the first tick, then the lost device came back once.
    EXPECT_EQ(logs.CommEvents(),
              (std::vector<std::pair<int, int>>{{0, kEventCommRecovered}, {1, kEventCommEstablished}}));
}

TEST_F(PollEngineTest, ReplyDuringTheWaitDoesNotShortenItNorStopResending)
{
    PortInfo.MaxReSend = 3;
    Run(2);
    Receive({1, 4, 0, 0});
    EXPECT_EQ(Run(22), (std::vector<int>{13}));
}

TEST_F(PollEngineTest, ManualModeLetsTheCurrentRequestFinish)
{
    PortInfo.MaxReSend = 3;
    Run(1);
    ManualMode = 0xFF;
    EXPECT_EQ(Run(40), (std::vector<int>{2, 13}));
    EXPECT_EQ(codec.Builds, 1);
    EXPECT_EQ(engine.EngineState(), kStateIdle);
    ManualMode = 0;
    Run(1);
    EXPECT_EQ(codec.Builds, 2);
}

// The trace console's manual send takes the place of the request under way: that request is
// neither sent again nor counted for its unit, and the next tick builds a fresh one.
TEST_F(PollEngineTest, TypedFrameReplacesTheRequestUnderWay)
{
    PortInfo.MaxReSend = 3;
    Run(2);
    const int32_t requests = DeviceAt(1).RequestCount;
    const std::vector<uint8_t> typed{0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    engine.SendTypedFrame(typed.data(), static_cast<uint16_t>(typed.size()));
    EXPECT_EQ(port.Sent.back(), typed);
    EXPECT_EQ(engine.RequestActive(), 0);
    EXPECT_EQ(engine.TxLength(), 6);
    EXPECT_EQ(DeviceAt(1).RequestCount, requests);
    EXPECT_EQ(Run(3), std::vector<int>{4});
    EXPECT_EQ(port.Sent.back()[1], 2) << "the second request built, not the first again";

    const std::vector<uint8_t> tooLong(kTxBufferSize + 1, 0x5A);
    const std::size_t sent = port.Sent.size();
    engine.SendTypedFrame(tooLong.data(), static_cast<uint16_t>(tooLong.size()));
    EXPECT_EQ(port.Sent.size(), sent);
    EXPECT_NE(engine.RequestActive(), 0) << "the request under way goes on";
}

TEST_F(PollEngineTest, SearchEndsAndTheNextTickPollsNormally)
{
    FakeSearch search(6);
    engine.SearchHooks = &search;
    PortInfo.MaxReSend = 1; // one build every second tick keeps the trace short
    SearchMode = 0xFF;
    std::vector<TickView> views;
    Run(6, &views);
    EXPECT_EQ(codec.BuiltFor, (std::vector<uint8_t>{5, 6, 1}));
    EXPECT_EQ(views[4].State, kStateSearchEnded); // the tick that learns the range is over builds nothing
    EXPECT_EQ(views[5].State, kStateRequestBuilt);
    EXPECT_EQ(SearchAddress, 7);
}

TEST_F(PollEngineTest, SearchReportsTheProbedAddressWhenAnswered)
{
    FakeSearch search(10);
    engine.SearchHooks = &search;
    SearchMode = 0xFF;
    Run(2);
    Receive({5, 0x84, 2, 0, 0});
    codec.Accept = false;
    Run(13);
    Receive({6, 4, 0, 0});
    EXPECT_EQ(search.Found, (std::vector<uint8_t>{5}));
}

TEST_F(PollEngineTest, SearchWithoutASearchWindowEndsAtOnce)
{
    SearchMode = 0xFF;
    std::vector<TickView> views;
    Run(2, &views);
    EXPECT_EQ(SearchMode, 0);
    EXPECT_EQ(views[0].State, kStateSearchEnded);
    EXPECT_EQ(codec.BuiltFor, (std::vector<uint8_t>{1}));
}

TEST_F(PollEngineTest, PortEdgesLogAndResetStatistics)
{
    Run(2);
    Receive({1, 4, 0, 0});
    DeviceAt(1).Mode = 4;
    EXPECT_EQ(DeviceAt(1).ReplyCount, 1);

    engine.CloseCommPort();
    Run(3);
    EXPECT_EQ(DeviceAt(1).ReplyCount, 0);
    EXPECT_EQ(DeviceAt(1).Mode, -1);
    // Closing abandons the request under way: a write in it would go out again on the reopened
    // port, with nobody watching.
    EXPECT_EQ(engine.RequestActive(), 0);
    EXPECT_EQ(engine.TxLength(), 0);

    port.Open(PortConfig{});
    const auto sent = port.Sent.size();
    Run(2);
    EXPECT_EQ(port.Sent.size(), sent + 1) << "a fresh request, built and sent";
    EXPECT_EQ(engine.WaitTicks(), 10);
    EXPECT_EQ(logs.CommEvents(),
              (std::vector<std::pair<int, int>>{{0, kEventCommRecovered},
                                                {1, kEventCommEstablished},
                                                {0, kEventCommLost},
                                                {0, kEventCommRecovered}}));
}

TEST_F(PollEngineTest, ClosedFromTheStartLogsNothing)
{
    port.Close();
    Run(5);
    EXPECT_TRUE(logs.CommEvents().empty());
    EXPECT_EQ(codec.Builds, 0);
    EXPECT_EQ(engine.DebugVars[kDebugPollTicks], 5);
    EXPECT_EQ(engine.DebugVars[kDebugPollTimerMs], 100);
}

TEST_F(PollEngineTest, CodecIsChosenByProtocolAtEachUse)
{
    ScriptedCodec ydt, ziruvo;
    engine.SetCodec(0, &ydt);
    engine.SetCodec(1, &ziruvo);
    PortInfo.MaxReSend = 1;
    const std::vector<std::pair<uint8_t, ScriptedCodec*>> cases{{0, &ydt},   {1, &ziruvo}, {2, &codec},
                                                                {3, &codec}, {4, nullptr}, {255, nullptr}};
    for (const auto& [protocol, chosen] : cases) {
        PortInfo.Protocol = protocol;
        const int before[3] = {ydt.Builds, ziruvo.Builds, codec.Builds};
        Run(2);
        const int after[3] = {ydt.Builds, ziruvo.Builds, codec.Builds};
        for (int i = 0; i < 3; ++i) {
            const ScriptedCodec* slot = i == 0 ? &ydt : i == 1 ? &ziruvo : &codec;
            EXPECT_EQ(after[i] - before[i], slot == chosen ? 1 : 0) << "protocol " << int(protocol);
        }
    }
}

TEST_F(PollEngineTest, ChunksWithoutCodecOrRejectedAreCounted)
{
    PortInfo.Protocol = 9;
    Receive({1, 2, 3});
    codec.Accept = false;
    PortInfo.Protocol = 2;
    Receive({1, 2, 3});
    EXPECT_EQ(engine.DiagCounters[kDiagRejectedFrames], 2);
    EXPECT_EQ(CommDebug.RxCount, 2);
    EXPECT_EQ(CommDebug.AckOkCount, 0);
    EXPECT_EQ(RxLedTicks, 3);
    EXPECT_EQ(DeviceAt(0).ReceptionCount, 2);
    EXPECT_EQ(DeviceAt(0).ReplyCount, 0);
}

TEST_F(PollEngineTest, LongChunkIsCutToTheReceiveBuffer)
{
    std::vector<uint8_t> chunk(450);
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<uint8_t>(i);
    Receive(chunk);
    EXPECT_EQ(codec.LastLength, 400);
    EXPECT_EQ(RxBuffer[399], static_cast<uint8_t>(399));
}

TEST_F(PollEngineTest, TransmitFrameCountsAndLightsTheLamp)
{
    const uint8_t frame[] = {1, 2, 3};
    engine.TransmitFrame(frame, 3);
    engine.TransmitFrame(frame, 0); // refused by the port, still counted as the console shows it
    EXPECT_EQ(CommDebug.TxCount, 2);
    EXPECT_EQ(TxLedTicks, 3);
    EXPECT_EQ(port.Sent.size(), 2u);
}

TEST_F(PollEngineTest, OpenCommPortMapsTheNameAndRewritesStopBits)
{
    struct Case
    {
        const char* name;
        uint8_t stopBits;
        bool opens;
        bool twoStopBits;
        uint8_t storedStopBits;
    };
    const std::vector<Case> cases{
        {"COM1", 5, true, false, 1},  {"COM3", 2, true, true, 2},   {"COM256", 1, true, false, 1},
        {"COM12", 1, true, false, 1}, {"COM0", 5, false, false, 1}, {"COM00", 2, false, false, 2},
        {"COMX", 1, false, false, 1}, {"", 1, false, false, 1},
    };
    for (const Case& c : cases) {
        port.Close();
        port.Opens = 0;
        PortInfo.ComName = c.name;
        PortInfo.StopBits = c.stopBits;
        PortInfo.BaudRate = 19200;
        PortInfo.ReadIntervalTimeout = 50;
        engine.OpenCommPort();
        EXPECT_EQ(port.Opens, c.opens ? 1 : 0) << c.name;
        EXPECT_EQ(engine.IsCommOpen(), c.opens) << c.name;
        EXPECT_EQ(PortInfo.StopBits, c.storedStopBits) << c.name;
        if (c.opens) {
            EXPECT_EQ(port.LastConfig.TwoStopBits, c.twoStopBits) << c.name;
            EXPECT_EQ(port.LastConfig.BaudRate, 19200) << c.name;
            EXPECT_EQ(port.LastConfig.ReadIntervalTimeout, 50) << c.name;
        }
    }
}

TEST_F(PollEngineTest, OpenCommPortClosesFirstAndPassesFailuresOn)
{
    PortInfo.ComName = "COM2";
    engine.OpenCommPort();
    EXPECT_EQ(port.Closes, 1);
    port.FailOpen = true;
    EXPECT_THROW(engine.OpenCommPort(), std::runtime_error);
    EXPECT_FALSE(engine.IsCommOpen());
}

TEST_F(PollEngineTest, SnapshotsOnlyWhileOpenAndOfUnitsHeardSinceItOpened)
{
    EquipmentList.Entries[EquipmentList.Count++].Address = 1;
    DeviceAt(1).LinkState = kLinkOk; // left over: the unit was communicating before
    RecInterval = 50;
    const auto snapshots = [&] { return logs.Snapshots().size(); };
    const auto snapshotNow = [&] {
        RecordCountdown = 0;
        Run(1);
    };

    Run(30);
    snapshotNow();
    EXPECT_EQ(snapshots(), 0u) << "open, but no reply decoded yet";

    Receive({1, 4, 0, 0});
    snapshotNow();
    EXPECT_EQ(snapshots(), 1u);

    engine.CloseCommPort();
    snapshotNow();
    Run(120);
    EXPECT_EQ(snapshots(), 1u) << "the port is closed";

    port.Open(PortConfig{});
    snapshotNow();
    Run(60);
    EXPECT_EQ(snapshots(), 1u) << "reopened, but not heard since";

    Run(2);
    Receive({1, 4, 0, 0});
    snapshotNow();
    EXPECT_EQ(snapshots(), 2u);

    // Reopened in one call, without a closed tick in between.
    engine.OpenCommPort();
    snapshotNow();
    EXPECT_EQ(snapshots(), 2u);
}

// Whoever feeds reply times to others is told of each counted reply, with the record already
// counted, and of nothing else.
TEST_F(PollEngineTest, EachCountedReplyIsReportedWithItsRecord)
{
    std::vector<std::pair<int, int32_t>> told; // address, reply count when told
    engine.OnReplyCounted = [&](const DeviceRecord& rec) { told.emplace_back(rec.Address, rec.ReplyCount); };
    Run(2);
    Receive({1, 4, 0, 0});
    codec.Accept = false;
    Receive({1, 4, 0, 0});
    codec.Accept = true;
    Receive({1, 4, 0, 0});
    EXPECT_EQ(told, (std::vector<std::pair<int, int32_t>>{{1, 1}, {1, 2}}));
}

// A Modbus reply of function 4 from address carrying the words, with its CRC.
std::vector<uint8_t> ModbusReadReply(uint8_t address, std::vector<uint16_t> words)
{
    std::vector<uint8_t> frame{address, 4, static_cast<uint8_t>(2 * words.size())};
    for (uint16_t w : words) {
        frame.push_back(static_cast<uint8_t>(w >> 8));
        frame.push_back(static_cast<uint8_t>(w & 0xFF));
    }
    const uint16_t crc = Crc16(frame.data(), static_cast<int>(frame.size()));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

// A unit found by a search and appended to the list is communicating at once, but its
// measurements are still zeros: the probe's reply stores nothing. Snapshots wait for the read
// cycle's first step, which carries the voltages.
TEST_F(PollEngineTest, UnitFoundBySearchIsSnapshotOnlyOnceItsMeasurementsWereRead)
{
    TMModbus modbus(TxBuffer.data(), RxBuffer.data());
    engine.SetCodec(2, &modbus);
    FakeSearch search(5);
    engine.SearchHooks = &search;
    RecInterval = 50;
    const auto snapshotNow = [&] {
        RecordCountdown = 0;
        Run(1);
    };

    SearchMode = 0xFF;
    Run(2);
    ASSERT_EQ(port.Sent.size(), 1u);
    ASSERT_EQ(port.Sent[0][0], 5) << "the probe goes to address 5";
    Receive(ModbusReadReply(5, std::vector<uint16_t>(14, 2300)));
    ASSERT_EQ(search.Found, (std::vector<uint8_t>{5}));
    ASSERT_EQ(DeviceAt(5).LinkState, kLinkOk);
    EquipmentList.Entries[EquipmentList.Count++].Address = 5;

    snapshotNow();
    EXPECT_TRUE(logs.Snapshots().empty()) << "only the probe was answered: the record holds no readings";

    // The search has ended; the read cycle's first step goes to the appended unit.
    for (int i = 0; i < 30 && port.Sent.size() < 2; ++i)
        Run(1);
    ASSERT_EQ(port.Sent.size(), 2u);
    const ModbusReadStep& first = ModbusCycleStep(1);
    ASSERT_EQ((std::vector<int>{port.Sent[1][0], port.Sent[1][1], port.Sent[1][2] << 8 | port.Sent[1][3]}),
              (std::vector<int>{5, first.Function, static_cast<int>(first.Register - 1)}));
    std::vector<uint16_t> words(static_cast<std::size_t>(first.Count), 0);
    words[0] = 2301; // input voltage of phase A, in tenths of a volt
    Receive(ModbusReadReply(5, words));
    snapshotNow();
    const auto records = logs.Snapshots();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Address, 5);
    EXPECT_DOUBLE_EQ(records[0].Meas.InputVoltA, 230.1) << "the snapshot carries the values just read";
}

} // namespace
} // namespace pellor

namespace pellor {
namespace {

// Ticks (counted from the loss) at which the engine tried to open the port again, up to the
// attempt that opened it.
std::vector<int> ReopenTicks(test::FakePort& port, TPollEngine& engine, int ticks)
{
    std::vector<int> at;
    for (int t = 1; t <= ticks && !engine.IsCommOpen(); ++t) {
        const int before = port.Opens;
        engine.Timer1Timer();
        if (port.Opens != before)
            at.push_back(t);
    }
    return at;
}

TEST_F(PollEngineTest, LostLineIsLoggedAtTheNextTickAndReopenedWithGrowingWaits)
{
    Run(2);
    Receive({1, 4, 0, 0});
    ASSERT_EQ(DeviceAt(1).LinkState, kLinkOk);

    engine.PortLost();
    EXPECT_FALSE(engine.IsCommOpen()) << "closed at once, as the port button would";
    EXPECT_TRUE(engine.Reconnecting());
    EXPECT_EQ(engine.SecondsToReconnect(), 1);

    port.FailOpen = true;
    const int opensBefore = port.Opens;
    Run(1);
    EXPECT_EQ(logs.CommEvents(),
              (std::vector<std::pair<int, int>>{
                  {0, kEventCommRecovered}, {1, kEventCommEstablished}, {0, kEventCommLost}}));
    EXPECT_EQ(DeviceAt(1).LinkState, kLinkLost) << "no unit looks live without a port";
    EXPECT_EQ(port.Opens, opensBefore);

    // 1 s, 2 s, 4 s, 8 s, 16 s, then 30 s at most, in ticks of 100 ms from the loss.
    const std::vector<int> at = ReopenTicks(port, engine, 910 - 1);
    EXPECT_EQ(at, (std::vector<int>{10 - 1, 30 - 1, 70 - 1, 150 - 1, 310 - 1, 610 - 1, 910 - 1}));
    EXPECT_TRUE(engine.Reconnecting());
    EXPECT_EQ(engine.SecondsToReconnect(), 30);

    port.FailOpen = false;
    const std::vector<int> success = ReopenTicks(port, engine, 300);
    EXPECT_EQ(success, std::vector<int>{300}) << "the next attempt opens, and that is the last";
    EXPECT_TRUE(engine.IsCommOpen());
    EXPECT_FALSE(engine.Reconnecting());
    EXPECT_EQ(logs.CommEvents().back(), (std::pair<int, int>{0, kEventCommRecovered}))
        << "recovered in the tick that opened";

    // The unit comes back to life on its own first reply.
    Receive({1, 4, 0, 0});
    EXPECT_EQ(DeviceAt(1).LinkState, kLinkOk);
    EXPECT_EQ(logs.CommEvents().back(), (std::pair<int, int>{1, kEventCommEstablished}));
}

// Without a window nobody picks another port after a failed start: the engine keeps trying
// the one it has, with the same growing waits as after a loss; an open port is left alone.
TEST_F(PollEngineTest, PortThatFailedToOpenIsRetriedWhenAskedAndAnOpenOneIsLeftAlone)
{
    engine.RetryOpen();
    EXPECT_FALSE(engine.Reconnecting()) << "the port is open: nothing to retry";

    engine.CloseCommPort();
    port.FailOpen = true;
    EXPECT_THROW(engine.OpenCommPort(), std::runtime_error);
    engine.RetryOpen();
    EXPECT_TRUE(engine.Reconnecting());
    EXPECT_EQ(ReopenTicks(port, engine, 40), (std::vector<int>{10, 30}));
    port.FailOpen = false;
    EXPECT_EQ(ReopenTicks(port, engine, 50), std::vector<int>{30}) << "4 s after the second attempt, 10 ticks ago";
    EXPECT_TRUE(engine.IsCommOpen());
    EXPECT_FALSE(engine.Reconnecting());
}

// Address 0 is the Modbus broadcast: every unit would obey a write and none would answer.
TEST_F(PollEngineTest, NothingIsEverSentToAddressZero)
{
    codec.Device = 0; // what a codec names with an empty list or a command for no unit
    EXPECT_TRUE(Run(30).empty());
    EXPECT_EQ(engine.RequestActive(), 0);
    EXPECT_GE(codec.Builds, 30) << "the engine keeps asking, so a unit added later is polled";

    codec.Device = 4;
    EXPECT_EQ(Run(2), std::vector<int>{32});
    EXPECT_EQ(port.Sent.back()[0], 4);
}

// A line that opens but dies at once (a bridge with nothing behind it) must not log a pair of
// events every second for ever.
TEST_F(PollEngineTest, LineThatDiesRightAfterEachReopeningIsTriedLessAndLessOften)
{
    std::vector<int> waits;
    for (int round = 0; round < 4; ++round) {
        engine.PortLost();
        const std::vector<int> at = ReopenTicks(port, engine, 400);
        ASSERT_FALSE(at.empty());
        waits.push_back(at.front());
        ASSERT_TRUE(engine.IsCommOpen());
        Run(5);  // and dies again half a second later
    }
    EXPECT_EQ(waits, (std::vector<int>{10, 20, 40, 80}));

    // Once a reopened port has held for the longest wait, the next loss starts afresh.
    Run(300);
    engine.PortLost();
    EXPECT_EQ(ReopenTicks(port, engine, 20).front(), 10);
}

TEST_F(PollEngineTest, PortTheOperatorClosesOrOpensIsNeverReopenedBehindTheirBack)
{
    struct TCase
    {
        const char* What;
        bool OperatorOpensAfterLoss; // else the operator closes before the loss report arrives
    };
    for (const TCase c : {TCase{"closed by the operator, stale loss report", false},
                          TCase{"operator's own open fails during reconnecting", true}}) {
        SCOPED_TRACE(c.What);
        port.FailOpen = false;
        engine.OpenCommPort();
        if (c.OperatorOpensAfterLoss) {
            engine.PortLost();
            port.FailOpen = true;
            EXPECT_THROW(engine.OpenCommPort(), std::runtime_error);
        } else {
            engine.CloseCommPort();
            engine.PortLost();
        }
        EXPECT_FALSE(engine.Reconnecting());
        const int opens = port.Opens;
        Run(400);
        EXPECT_EQ(port.Opens, opens);
        EXPECT_FALSE(engine.IsCommOpen());
    }
}

} // namespace
} // namespace pellor

namespace pellor {
namespace {

// The ticks the engine calls quiet may be slept through and run late: each of them must only
// count down, whatever the settings, and the waits between requests must be among them.
struct QuietCase
{
    const char* name;
    uint8_t maxReSend;
    int32_t recInterval;
    bool traceVisible;
};

TEST_F(PollEngineTest, TicksCalledQuietOnlyCountDown)
{
    EquipmentList.Entries[EquipmentList.Count++].Address = 1;
    const QuietCase cases[] = {
        {"defaults", 2, 0, false},
        {"three sends, snapshot every 2.6 s", 3, 25, false},
        {"a snapshot every other tick", 2, 1, false},
        {"trace console showing", 2, 0, true},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.name);
        PortInfo.MaxReSend = c.maxReSend;
        RecInterval = c.recInterval;
        RecordCountdown = 0;
        engine.SetTraceVisible(c.traceVisible);
        int quietTotal = 0;
        int frames = 0;
        for (int t = 0; t < 200; ++t) {
            const int quiet = engine.QuietTicksAhead();
            quietTotal += quiet;
            for (int q = 0; q < quiet; ++q, ++t) {
                const std::size_t sent = port.Sent.size();
                const std::size_t events = logs.Events().size();
                const int32_t countdown = RecordCountdown;
                const int builds = codec.Builds;
                engine.Timer1Timer();
                ASSERT_TRUE(engine.EngineState() == kStateWaiting || engine.EngineState() == kStateTransmitStep)
                    << "tick " << t;
                ASSERT_EQ(codec.Builds, builds) << "a request was built on a quiet tick";
                ASSERT_EQ(port.Sent.size(), sent);
                ASSERT_EQ(logs.Events().size(), events);
                if (RecInterval > 0) {
                    ASSERT_EQ(RecordCountdown, countdown - 1) << "a snapshot tick was called quiet";
                }
            }
            const std::size_t sent = port.Sent.size();
            engine.Timer1Timer();
            frames += static_cast<int>(port.Sent.size() - sent);
            if (t % 50 == 7)
                Receive({1, 4, 0, 0});
        }
        EXPECT_GT(frames, 10);
        if (c.traceVisible)
            EXPECT_EQ(quietTotal, 0) << "every tick shows in the console";
        else
            EXPECT_GT(quietTotal, 50) << "the waits between requests are quiet";
    }
}

TEST_F(PollEngineTest, NoTickIsQuietWhileThePortIsClosedOrBeingReopened)
{
    Run(3);
    ASSERT_EQ(engine.QuietTicksAhead(), kWaitTicksAfterSend) << "waiting, then giving up";
    engine.PortLost();
    EXPECT_EQ(engine.QuietTicksAhead(), 0) << "closed, its loss not yet logged";
    Run(1);
    EXPECT_EQ(engine.QuietTicksAhead(), 0) << "reopening after a wait";
    engine.CloseCommPort();
    Run(1);
    EXPECT_EQ(engine.QuietTicksAhead(), 0) << "closed by the operator";
}

} // namespace
} // namespace pellor

namespace pellor {
namespace {

// Operator commands on the real Modbus codec: a command goes out soon after it was given, while
// the port it was given on is open, or never.
class PollEngineCommandTest : public PollEngineTest
{
protected:
    void SetUp() override
    {
        PollEngineTest::SetUp();
        engine.SetCodec(2, &modbus);
        EquipmentList.Entries[EquipmentList.Count++].Address = 3;
    }

    // The writes (function 6) that went out, as their first six bytes.
    std::vector<std::vector<uint8_t>> Writes() const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& frame : port.Sent)
            if (frame.size() >= 6 && frame[1] == 6)
                out.emplace_back(frame.begin(), frame.begin() + 6);
        return out;
    }

    TMModbus modbus{TxBuffer.data(), RxBuffer.data()};
};

TEST_F(PollEngineCommandTest, ACommandGoesOutWithinTheNextRequest)
{
    Run(1);
    QueueWrite(kControlSlot, 3, 20002, 0xA001);
    Run(14);
    EXPECT_EQ(Writes(), (std::vector<std::vector<uint8_t>>{{3, 6, 0x4E, 0x21, 0xA0, 0x01}}));
    EXPECT_EQ(CommandQueue[kControlSlot].Dropped, TCommandDrop::None);
}

TEST_F(PollEngineCommandTest, PendingCommandsAreDroppedWhenThePortClosesOrIsLost)
{
    struct Case
    {
        const char* name;
        void (*close)(TPollEngine&, test::FakePort&);
    };
    const Case cases[] = {
        {"closed by the operator", [](TPollEngine& e, test::FakePort&) { e.CloseCommPort(); }},
        {"line lost", [](TPollEngine& e, test::FakePort&) { e.PortLost(); }},
        {"gone under the engine", [](TPollEngine&, test::FakePort& p) { p.Close(); }},
        {"reopened in one call", [](TPollEngine& e, test::FakePort&) { e.OpenCommPort(); }},
    };
    for (const Case& c : cases) {
        port.Sent.clear();
        if (!port.IsOpen())
            port.Open(PortConfig{});
        PortInfo.ComName = "COM1";
        Run(1);
        // Both slots, while a request waits out its reply time so neither is taken yet.
        QueueWrite(kSettingSlot, 3, 40014, 0xFFCE);
        QueueWrite(kControlSlot, 3, 20002, 0xA001);
        c.close(engine, port);
        Run(1);
        EXPECT_EQ(CommandQueue[kSettingSlot].Active, 0) << c.name;
        EXPECT_EQ(CommandQueue[kControlSlot].Active, 0) << c.name;
        EXPECT_EQ(CommandQueue[kSettingSlot].Dropped, TCommandDrop::PortClosed) << c.name;
        EXPECT_EQ(CommandQueue[kControlSlot].Dropped, TCommandDrop::PortClosed) << c.name;

        // Open again (on its own after a loss, else by the operator): the commands stay gone.
        Run(40);
        EXPECT_EQ(engine.Reconnecting(), false) << c.name;
        if (!port.IsOpen())
            port.Open(PortConfig{});
        Run(400);
        EXPECT_EQ(Writes(), std::vector<std::vector<uint8_t>>{}) << c.name;
    }
}

// With two transmissions a request, a write sent once and then cut off by a lost line must not
// go out the second time on the reopened port.
TEST_F(PollEngineCommandTest, AWriteUnderWayIsNotResentOnTheReopenedPort)
{
    PortInfo.MaxReSend = 3;
    Run(1);
    QueueWrite(kControlSlot, 3, 20002, 0xA001);
    for (int i = 0; i < 40 && Writes().empty(); ++i)
        Run(1);
    ASSERT_EQ(Writes().size(), 1u);
    engine.PortLost();
    Run(40);
    ASSERT_TRUE(engine.IsCommOpen()) << "reopened on its own";
    Run(60);
    EXPECT_EQ(Writes().size(), 1u) << "the second transmission went out on the reopened port";
}

// A search (or manual mode) holds the queue up; a command that waited ten seconds is dropped
// instead of going out when the search ends.
TEST_F(PollEngineCommandTest, ACommandThatCouldNotGoOutWithinTenSecondsIsDropped)
{
    FakeSearch search(252);
    engine.SearchHooks = &search;
    SearchMode = 0xFF;
    Run(1);
    QueueWrite(kControlSlot, 3, 20002, 0xA001);
    const int lifetimeTicks = kCommandLifetimeMs / engine.TimerInterval();
    Run(lifetimeTicks - 1);
    EXPECT_NE(CommandQueue[kControlSlot].Active, 0) << "still within its ten seconds";
    Run(1);
    EXPECT_EQ(CommandQueue[kControlSlot].Active, 0);
    EXPECT_EQ(CommandQueue[kControlSlot].Dropped, TCommandDrop::TooLate);

    SearchMode = 0;
    Run(60);
    EXPECT_EQ(Writes(), std::vector<std::vector<uint8_t>>{});
}

} // namespace
} // namespace pellor
