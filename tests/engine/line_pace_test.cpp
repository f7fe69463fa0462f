// The engine at both paces on the real Modbus codec, a fake port and a fake clock: the line pace
// sends each request once the reply before it is complete and the line silent, or once the
// reply's time is up; retries, link states, commands and searches keep their meaning.
#include "engine/bus_search.h"
#include "engine/poll_engine.h"

#include "equipment/equipment_list.h"
#include "fake_port.h"
#include "log/event_record.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/modbus_codec.h"
#include "protocol/modbus_frame.h"
#include "protocol/program_state.h"
#include "protocol/request_plan.h"
#include "state/command_queue.h"
#include "state/engine_state.h"
#include "state/user_params.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <vector>

namespace pellor {
namespace {

// One character at 9600 baud, 8N1, rounded up; the silence that ends a frame is 3.5 of them.
constexpr int64_t kCharUs = 1042;
constexpr int64_t kSilenceUs = 7 * kCharUs / 2;

class LinePaceTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        PortInfo.Protocol = 2;
        PortInfo.FastPoll = GetParam() ? 1 : 0;
        RecInterval = 0;
        engine.SetCodec(2, &modbus);
        engine.NowMicros = [this] { return now; };
        port.Open(PortConfig{});
    }
    void TearDown() override { ResetProgramState(); }

    bool Fast() const { return GetParam(); }

    static void List(std::initializer_list<uint8_t> addresses)
    {
        for (uint8_t a : addresses)
            EquipmentList.Entries[EquipmentList.Count++].Address = a;
    }

    // A valid reply to the frame sent last: its read registers as zeros, or a write's echo.
    std::vector<uint8_t> ReplyToLast() const
    {
        const std::vector<uint8_t>& req = port.Sent.back();
        std::vector<uint8_t> reply;
        if (req[1] == 3 || req[1] == 4) {
            const int count = req[4] << 8 | req[5];
            reply = {req[0], req[1], static_cast<uint8_t>(2 * count)};
            reply.resize(reply.size() + static_cast<std::size_t>(2 * count), 0);
        } else {
            reply.assign(req.begin(), req.begin() + 6);
        }
        const uint16_t crc = Crc16(reply.data(), static_cast<int>(reply.size()));
        reply.push_back(static_cast<uint8_t>(crc & 0xFF));
        reply.push_back(static_cast<uint8_t>(crc >> 8));
        return reply;
    }

    // Lets time pass by 10 ms steps with ticks every 100 ms and the line timer when due; units
    // in answering answer every request sent to them within 1 ms. Stops after frames frames sent
    // or when the time is over.
    void Run(int64_t micros, const std::set<uint8_t>& answering, std::size_t frames = SIZE_MAX)
    {
        const int64_t end = now + micros;
        std::size_t answered = port.Sent.size();
        while (now < end && port.Sent.size() < frames) {
            const int64_t wait = engine.LineWaitMicros();
            const int64_t nextTick = lastTick + kTickUs;
            int64_t next = std::min(nextTick, end);
            if (wait >= 0)
                next = std::min(next, now + wait);
            now = std::max(now, next);
            if (now >= nextTick) {
                lastTick = nextTick;
                engine.Timer1Timer();
            } else {
                engine.LineTimer();
            }
            while (answered < port.Sent.size()) {
                ++answered;
                if (answered == port.Sent.size() && answering.count(port.Sent.back()[0]) != 0) {
                    now += 1000;
                    const std::vector<uint8_t> reply = ReplyToLast();
                    engine.Comm1ReceiveData(reply.data(), static_cast<uint16_t>(reply.size()));
                }
            }
        }
    }

    static constexpr int64_t kTickUs = 100000;
    int64_t now = 0;
    int64_t lastTick = 0;
    test::LogCapture logs;
    test::FakePort port;
    TMModbus modbus{TxBuffer.data(), RxBuffer.data()};
    TPollEngine engine{port};
};

TEST_P(LinePaceTest, TheNextRequestFollowsTheReplyOrItsTime)
{
    List({1, 2});
    Run(2 * kTickUs, {}, 1);
    ASSERT_EQ(port.Sent.size(), 1u);
    if (!Fast()) {
        // The specified pace: one request every 13 ticks, whatever the line could carry.
        Run(13 * kTickUs, {1, 2});
        EXPECT_EQ(port.Sent.size(), 2u);
        EXPECT_EQ(engine.LineWaitMicros(), -1);
        return;
    }
    // Sent at once on the tick that built it; the reply time is its wire time (8 + 11 bytes and
    // two silences) plus WaitTimer plus the host's allowance.
    const int64_t replyTime = (8 + 11) * kCharUs + 7 * kCharUs + 15000 + 20000;
    EXPECT_EQ(engine.LineWaitMicros(), replyTime);
    const std::vector<uint8_t> reply = ReplyToLast();
    now += 2000;
    engine.Comm1ReceiveData(reply.data(), static_cast<uint16_t>(reply.size()));
    EXPECT_EQ(engine.LineWaitMicros(), kSilenceUs);
    now += kSilenceUs - 1;
    engine.LineTimer();
    EXPECT_EQ(port.Sent.size(), 1u) << "the silence after a frame is kept";
    now += 1;
    engine.LineTimer();
    ASSERT_EQ(port.Sent.size(), 2u);
    EXPECT_EQ(port.Sent[1][0], 2) << "the next unit's mode is read next";

    // A late answer to the request before is no reply to this one and leaves its wait alone.
    now += 1000;
    engine.Comm1ReceiveData(reply.data(), static_cast<uint16_t>(reply.size()));
    EXPECT_EQ(engine.LineWaitMicros(), replyTime - 1000);
    EXPECT_EQ(port.Sent.size(), 2u);

    // Unanswered: the next request goes out when the reply's time is up.
    now += replyTime - 1000 - 1;
    engine.LineTimer();
    EXPECT_EQ(port.Sent.size(), 2u);
    now += 1;
    engine.LineTimer();
    EXPECT_EQ(port.Sent.size(), 3u);
    EXPECT_TRUE(DeviceAt(2).Unanswered);
}

// MaxReSend 3 sends each request twice at most: the specified pace always, the line pace only
// when the first went unanswered.
TEST_P(LinePaceTest, ARequestIsRetriedAsMaxReSendSays)
{
    PortInfo.MaxReSend = 3;
    List({1, 2});
    DeviceAt(1).LinkState = kLinkOk;
    DeviceAt(2).LinkState = kLinkOk;
    Run(6 * 25 * kTickUs, {2});
    ASSERT_GE(port.Sent.size(), 4u);
    // Unit 1 is silent: its first request goes out twice in a row.
    EXPECT_EQ(port.Sent[0], port.Sent[1]);
    const auto toTwo = std::find_if(port.Sent.begin(), port.Sent.end(), [](const auto& f) { return f[0] == 2; });
    ASSERT_NE(toTwo, port.Sent.end());
    ASSERT_NE(toTwo + 1, port.Sent.end());
    if (Fast()) {
        EXPECT_NE(*toTwo, *(toTwo + 1)) << "an answered request is not sent again";
    } else {
        EXPECT_EQ(*toTwo, *(toTwo + 1));
    }
}

// Three unanswered transmissions make a communication error, ten a lost link, logged once.
TEST_P(LinePaceTest, ASilentUnitGoesToErrorThenLostByItsTransmissions)
{
    List({5});
    DeviceAt(5).LinkState = kLinkOk;
    int errorAt = 0;
    int lostAt = 0;
    for (int sent = 1; sent <= 12; ++sent) {
        Run(20 * kTickUs, {}, static_cast<std::size_t>(sent));
        // Stale from the end of its first request's reply time, for the feeds.
        EXPECT_EQ(DeviceAt(5).Unanswered, sent > 1) << sent;
        if (errorAt == 0 && DeviceAt(5).LinkState == kLinkError)
            errorAt = sent;
        if (lostAt == 0 && DeviceAt(5).LinkState == kLinkLost)
            lostAt = sent;
    }
    EXPECT_EQ(errorAt, 4);
    EXPECT_EQ(lostAt, 10);
    int lostEvents = 0;
    for (const EventRecord& e : logs.Events())
        lostEvents += e.Kind == kEventKindComm && e.EventCode == kEventCommLost ? 1 : 0;
    EXPECT_EQ(lostEvents, 1);
    if (Fast()) {
        EXPECT_LT(now, 10 * kTickUs) << "twelve timeouts at the line's pace take well under a second";
    }
}

// A queued write goes out as the next request; the line pace then reads the unit's whole cycle.
TEST_P(LinePaceTest, AQueuedCommandGoesOutNext)
{
    List({1, 2, 3});
    for (uint8_t a : {1, 2, 3})
        DeviceAt(a).LinkState = kLinkOk;
    Run(kTickUs, {1, 2, 3}, 2);
    QueueWrite(kControlSlot, 3, 20003, 0);
    const std::size_t before = port.Sent.size();
    Run(30 * kTickUs, {1, 2, 3}, before + 7);
    ASSERT_GE(port.Sent.size(), before + 2);
    const std::vector<uint8_t> expected{3, 6, 0x4E, 0x22, 0x00, 0x00};
    const bool nextOrAfterTheOneUnderWay =
        std::vector<uint8_t>(port.Sent[before].begin(), port.Sent[before].begin() + 6) == expected ||
        std::vector<uint8_t>(port.Sent[before + 1].begin(), port.Sent[before + 1].begin() + 6) == expected;
    EXPECT_TRUE(nextOrAfterTheOneUnderWay);
    EXPECT_EQ(CommandQueue[kControlSlot].Active, 0);
    if (Fast()) {
        ASSERT_EQ(port.Sent.size(), before + 7);
        // Straight after the write: unit 3's five steps, so its new mode is known at once.
        for (int step = 1; step <= 5; ++step) {
            const std::vector<uint8_t>& f = port.Sent[before + static_cast<std::size_t>(step)];
            EXPECT_EQ(f[0], 3);
            EXPECT_EQ((f[2] << 8 | f[3]) + 1u, ModbusCycleStep(step).Register) << step;
        }
    }
}

// A search probes every address of its range once and reports the one that answers.
TEST_P(LinePaceTest, ASearchProbesItsRangeAndFindsTheUnit)
{
    List({1});
    TBusSearch search;
    engine.SearchHooks = &search;
    search.Start(1, 20);
    while (search.Running() && now < 30 * 14 * kTickUs)
        Run(kTickUs / 10, {7});
    EXPECT_FALSE(search.Running());
    EXPECT_EQ(search.Found(), std::vector<uint8_t>{7});
    std::vector<int> probed;
    for (const auto& f : port.Sent)
        if (f[1] == 4 && (f[2] << 8 | f[3]) == 0x7530 && f[5] == 14)
            probed.push_back(f[0]);
    std::vector<int> range(20);
    for (int i = 0; i < 20; ++i)
        range[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(probed, range);
    if (Fast()) {
        EXPECT_LT(now, 20 * kTickUs) << "probes at the line's pace, not 1.3 s apart";
    } else {
        EXPECT_GE(now, 20 * 13 * kTickUs);
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaces, LinePaceTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LinePace" : "SpecifiedPace"; });

} // namespace
} // namespace pellor
