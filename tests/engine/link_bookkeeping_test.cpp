/*
 * Tests the per-device link bookkeeping. CountRequest counts a transmission and its failures,
 * moving a device from ok to error to lost, and CountReply brings it back; the success rate and
 * the running totals follow these same counts. Tests that check logging use a fixture that
 * installs a real event log in a temporary folder and reads its file back as fixed-size records.
 * Program state is reset before each of these, so a device not prepared by CommunicatingDevice
 * starts lost, which the reply test at address 17 relies on.
 */
#include "engine/link_bookkeeping.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "log/event_log.h"
#include "protocol/device_table.h"
#include "protocol/program_state.h"
#include "support/temp_folder.h"

namespace pellor {
namespace {

// Installs a real event log in a temporary folder as the program's log for one test.
class WithEventLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset first, so the device table and counters left by earlier tests do not leak into
        // this one.
        ResetProgramState();
        FLog = std::make_unique<TEventLog>((FFolder / "Record").string(), "EventLog.dat",
                                           (FFolder / "Backup").string());
        // FLog owns the log and the global only borrows it. TearDown clears the global before FLog
        // is destroyed, so later tests, such as LinkWithoutEventLog which asserts it is null,
        // never see a dangling pointer.
        EventLog = FLog.get();
    }
    void TearDown() override { EventLog = nullptr; }

    std::vector<EventRecord> Events() const
    {
        const auto bytes = test::ReadBytes(FLog->FilePath());
        std::vector<EventRecord> events;
        // Only whole records are read and a trailing partial record is ignored: two and a half
        // records' worth of bytes yields two events.
        for (size_t at = 0; at + kEventRecordSize <= bytes.size(); at += kEventRecordSize)
            events.push_back(
                ReadEventRecord(std::span<const uint8_t, kEventRecordSize>(&bytes[at], kEventRecordSize)));
        return events;
    }

    test::TempFolder FFolder;
    std::unique_ptr<TEventLog> FLog;
};

// Forces the record into the communicating state with no failures, as a known start; the reference
// points into the shared table.
DeviceRecord& CommunicatingDevice(unsigned address)
{
    DeviceRecord& rec = DeviceAt(address);
    rec.LinkState = kLinkOk;
    rec.FailCount = 0;
    return rec;
}

TEST(DeviceTableAccess, AddressesPastTheTableNeverReachItOrKeepState)
{
    InitDeviceTable();
    const auto* first = &DeviceTable.front();
    const auto* last = &DeviceTable.back();
    // For these addresses DeviceAt hands back a record outside the table, and nothing written to
    // it survives: the next call reads zeros and the lost state, even after CountReply.
    for (unsigned a : {253u, 254u, 255u, 100000u}) {
        SCOPED_TRACE(a);
        DeviceRecord& rec = DeviceAt(a);
        EXPECT_TRUE(&rec < first || &rec > last);
        rec.FailCount = 77;
        rec.Meas.InputVoltA = 230;
        CountReply(rec);
        EXPECT_EQ(DeviceAt(a).FailCount, 0);
        EXPECT_EQ(DeviceAt(a).Meas.InputVoltA, 0);
        EXPECT_EQ(DeviceAt(a).LinkState, kLinkLost);
    }
    for (int i = 0; i < kDeviceCount; ++i)
        EXPECT_EQ(DeviceTable[i].Address, i);
}

using LinkStateMachine = WithEventLog;

TEST_F(LinkStateMachine, FailuresMoveCommunicatingDeviceToErrorThenLost)
{
    // Link state after n transmissions without a reply, starting from a communicating device.
    constexpr uint8_t Ok = kLinkOk, Err = kLinkError, Lost = kLinkLost;
    // Index n is the state after n unanswered requests: four failures keep the device ok, the
    // fifth moves it to error, the tenth to lost. Index 0 is never checked because the loop starts
    // at 1.
    constexpr std::array<uint8_t, 13> kStateAfter{Ok, Ok, Ok, Ok, Err, Err, Err, Err, Err, Err, Lost, Lost, Lost};
    DeviceRecord& rec = CommunicatingDevice(5);
    for (size_t n = 1; n < kStateAfter.size(); ++n) {
        CountRequest(rec);
        SCOPED_TRACE(n);
        EXPECT_EQ(rec.LinkState, kStateAfter[n]);
        EXPECT_EQ(rec.FailCount, static_cast<int>(n));
        // Only the move to lost is logged, at n = 10; entering the error state logs nothing.
        EXPECT_EQ(Events().size(), n < 10 ? 0u : 1u);
    }
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Address, 5);
    EXPECT_EQ(events[0].Kind, kEventKindComm);
    EXPECT_EQ(events[0].EventCode, kEventCommLost);
    EXPECT_EQ(events[0].Raised, 255);
}

TEST_F(LinkStateMachine, LosingADeviceResetsItsCountersButKeepsMeasurements)
{
    DeviceRecord& rec = CommunicatingDevice(9);
    rec.RequestCount = 50;
    rec.ReplyCount = 40;
    rec.ReceptionCount = 45;
    rec.Mode = 3;
    rec.LoggedMode = 3;
    rec.Status.ModeArmed = 1;
    rec.Meas.OutputVoltA = 229.5;
    // With FailCount at 9, this request is the tenth failure and crosses into lost.
    rec.FailCount = 9;

    CountRequest(rec);

    EXPECT_EQ(rec.LinkState, kLinkLost);
    EXPECT_EQ(rec.ReplyCount, 0);
    EXPECT_EQ(rec.ReceptionCount, 0);
    EXPECT_EQ(rec.RequestCount, 1); // reset, then this transmission is counted
    EXPECT_EQ(rec.Mode, -1);
    EXPECT_EQ(rec.LoggedMode, -1);
    EXPECT_EQ(rec.Status.ModeArmed, 0);
    EXPECT_EQ(rec.Meas.OutputVoltA, 229.5);
}

TEST_F(LinkStateMachine, LostDeviceLogsNothingMoreAndFailCountStopsAt100)
{
    DeviceRecord& rec = CommunicatingDevice(5);
    // Of 250 failures FailCount keeps 100, and only the first crossing into lost writes an event.
    for (int n = 0; n < 250; ++n)
        CountRequest(rec);
    EXPECT_EQ(rec.LinkState, kLinkLost);
    EXPECT_EQ(rec.FailCount, 100);
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(LinkStateMachine, ErrorStateIsLeftOnlyByAReply)
{
    DeviceRecord& rec = CommunicatingDevice(5);
    for (int n = 0; n < 5; ++n)
        CountRequest(rec);
    ASSERT_EQ(rec.LinkState, kLinkError);
    rec.FailCount = 0; // even with the failures forgotten, a request does not restore state 0
    CountRequest(rec);
    EXPECT_EQ(rec.LinkState, kLinkError);

    CountReply(rec);
    EXPECT_EQ(rec.LinkState, kLinkOk);
    EXPECT_EQ(rec.FailCount, 0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(LinkStateMachine, ReplyFromLostDeviceLogsEstablishedOnce)
{
    DeviceRecord& rec = DeviceAt(17); // lost since start
    rec.Status.RecState1 = 0xBEEF;
    CountReply(rec);
    CountReply(rec);

    EXPECT_EQ(rec.LinkState, kLinkOk);
    EXPECT_EQ(rec.ReplyCount, 2);
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Address, 17);
    EXPECT_EQ(events[0].EventCode, kEventCommEstablished);
    EXPECT_EQ(events[0].StatusSnapshot.RecState1, 0xBEEF);
}

TEST_F(LinkStateMachine, ReplyForAddressZeroOnlyClearsFailures)
{
    DeviceRecord& rec = DeviceAt(0);
    rec.FailCount = 12;
    CountReply(rec);
    EXPECT_EQ(rec.FailCount, 0);
    // A reply for address 0 counts nothing and re-establishes nothing; it only clears the
    // failures.
    EXPECT_EQ(rec.ReplyCount, 0);
    EXPECT_EQ(rec.LinkState, kLinkLost);
    EXPECT_TRUE(Events().empty());
}

TEST(LinkWithoutEventLog, TransitionsStillHappenWhenNoLogExists)
{
    // Holds because WithEventLog::TearDown clears the global after each logged test.
    ASSERT_EQ(EventLog, nullptr);
    InitDeviceTable();
    DeviceRecord& rec = CommunicatingDevice(3);
    for (int n = 0; n < 10; ++n)
        CountRequest(rec);
    EXPECT_EQ(rec.LinkState, kLinkLost);
    CountReply(rec);
    EXPECT_EQ(rec.LinkState, kLinkOk);
}

TEST(SuccessRate, RoundsHalfToEvenFromCountsBeforeThisRequest)
{
    struct Case
    {
        int replies, requests, rate;
    };
    // Hand arithmetic: replies * 100 / requests.
    const Case cases[] = {
        {1, 8, 12},                                        // 12.5
        {7, 8, 88},                                        // 87.5
        {1, 200, 0},                                       // 0.5
        {3, 200, 2},                                       // 1.5
        {5, 200, 2},                                       // 2.5
        {2, 3, 67},                                        // 66.67
        {1, 3, 33},                                        // 33.33
        {0, 5, 0},   {9999, 9999, 100}, {9950, 9999, 100}, // 99.51
    };
    // Each case uses a fresh record, and the rate comes from the counts before this request is
    // added. For example, 5/200 gives 2.5, which rounds to 2; 3/200 gives 1.5, which also rounds
    // to 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.replies << "/" << c.requests);
        DeviceRecord rec;
        rec.Address = 4;
        rec.RequestCount = c.requests;
        rec.ReplyCount = c.replies;
        CountRequest(rec);
        EXPECT_EQ(rec.SuccessRate, c.rate);
        EXPECT_EQ(rec.RequestCount, c.requests + 1);
    }
}

TEST(SuccessRate, FirstRequestLeavesTheRateAlone)
{
    DeviceRecord rec;
    rec.Address = 4;
    rec.SuccessRate = 55;
    // With no earlier requests there is nothing to divide by, so the stored rate is kept.
    CountRequest(rec);
    EXPECT_EQ(rec.SuccessRate, 55);
    EXPECT_EQ(rec.RequestCount, 1);
}

TEST(SuccessRate, RescalesToBaseOfHundredAtTenThousandRequests)
{
    DeviceRecord rec;
    rec.Address = 4;
    rec.RequestCount = 10000;
    rec.ReplyCount = 9700;
    rec.SuccessRate = 97;
    // At 10000 requests both counts are scaled down by 100, from 9700/10000 to 97/100, so the
    // ratio and the rate carry over.
    CountRequest(rec);
    EXPECT_EQ(rec.RequestCount, 100);
    EXPECT_EQ(rec.ReplyCount, 97);
    EXPECT_EQ(rec.SuccessRate, 97);
}

TEST(SuccessRate, NinetySevenPercentLinkKeepsShowingNinetySevenAcrossRescales)
{
    InitDeviceTable();
    DeviceRecord& rec = CommunicatingDevice(8);
    int rescales = 0;
    for (int block = 0; block < 350; ++block) {
        for (int i = 0; i < 100; ++i) {
            const int before = rec.RequestCount;
            CountRequest(rec);
            // A drop in RequestCount marks a rescale; 35000 requests must pass the 10000 mark at
            // least three times.
            if (rec.RequestCount < before)
                ++rescales;
            // The first request of each block sees counts that end a block with 97 of 100
            // answered, so the rate must still read 97 after every rescale.
            if (i == 0 && block > 0) {
                ASSERT_EQ(rec.SuccessRate, 97) << "block " << block;
            }
            if (i < 97)
                CountReply(rec);
        }
    }
    EXPECT_GE(rescales, 3);
    EXPECT_EQ(rec.LinkState, kLinkOk);
}

TEST(LinkTotals, CountEveryRequestReplyAndLossThroughLossesRescalesAndPortCloses)
{
    InitDeviceTable();
    DeviceRecord& rec = CommunicatingDevice(8);
    // 12000 requests, nine in ten answered: the success counts rescale at 10000, the totals do not.
    for (int i = 0; i < 12000; ++i) {
        CountRequest(rec);
        // Every tenth request goes unanswered: 1200 of 12000, leaving 10800 replies.
        if (i % 10 != 0)
            CountReply(rec);
    }
    EXPECT_LT(rec.RequestCount, 10000);
    EXPECT_EQ(rec.TotalRequests, 12000u);
    EXPECT_EQ(rec.TotalReplies, 10800u);
    EXPECT_EQ(rec.TotalLinkLosses, 0u);
    // Two losses, with the port closed in between: the losses reset the success counts only.
    for (int loss = 0; loss < 2; ++loss) {
        // Fifteen unanswered requests pass the ten failures that mark a loss, and the reply then
        // re-establishes the link. Two rounds add 30 requests, 2 replies and 2 losses, and
        // ResetDeviceStats leaves the totals untouched.
        for (int i = 0; i < 15; ++i)
            CountRequest(rec);
        CountReply(rec);
        ResetDeviceStats();
    }
    EXPECT_EQ(rec.TotalRequests, 12030u);
    EXPECT_EQ(rec.TotalReplies, 10802u);
    EXPECT_EQ(rec.TotalLinkLosses, 2u);

    DeviceRecord& none = CommunicatingDevice(0);
    CountReply(none);
    EXPECT_EQ(none.TotalReplies, 0u) << "address 0 is no unit and counts no reply";
}

TEST(ReceptionCount, StopsAtTenThousand)
{
    DeviceRecord rec;
    rec.ReceptionCount = 9999;
    // Starting from 9999, two receptions stop at 10000 rather than reaching 10001.
    CountReception(rec);
    CountReception(rec);
    EXPECT_EQ(rec.ReceptionCount, 10000);
}

}  // namespace
}  // namespace pellor
