/*
 * Checks how TComm cuts received bytes into chunks and delivers them through the dispatcher. A
 * chunk ends when the line stays silent for the read interval timeout, when 2048 bytes fill the
 * read buffer, or at an expected length or terminator set by SetChunkEnd. Further tests cover
 * chunk order under load, a read with only a total timeout, a far-end hang-up and all 256 byte
 * values. They also check that events still queued when the port closes or the component is
 * destroyed are dropped. The far end's bytes come from a TFarEnd script of sends and pauses, begun
 * by Start and awaited with WaitDone.
 */
#include "serial_port_fixture.h"

#include <numeric>
#include <string>
#include <vector>

namespace pellor {
namespace {

using Bytes = std::vector<uint8_t>;

// Byte i is seed + 7i, taken mod 256; because 7 is odd the pattern repeats only every 256 bytes.
// For example, seed 0x11 gives 0x11, 0x18, 0x1F.
Bytes Pattern(std::size_t n, uint8_t seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

TEST_F(SerialPortTest, ChunksEndWhereTheLineFallsSilentForTheIntervalTimeout)
{
    struct TPiece
    {
        Bytes Data;
        std::chrono::milliseconds GapAfter;
    };
    struct TCase
    {
        const char* What;
        int32_t Interval;
        std::vector<TPiece> Pieces;
        std::vector<Bytes> Chunks;
    };
    const Bytes reply = {0x01, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x0B, 0x5A, 0x3C};
    // In the first case, a 400 ms gap dwarfs the 60 ms interval, so the two replies become
    // separate chunks. In the second, 10 ms gaps stay under the 200 ms interval, so the four
    // pieces merge into the single reply.
    const std::vector<TCase> cases = {
        {"two replies with a long silence between them",
         60,
         {{{0x01, 0x03, 0x02, 0x00, 0x2A}, 400ms}, {{0x7E, 0x32, 0x30, 0x0D}, 0ms}},
         {{0x01, 0x03, 0x02, 0x00, 0x2A}, {0x7E, 0x32, 0x30, 0x0D}}},
        {"one reply trickling in with short gaps (the monitor's default timeout)",
         200,
         {{{0x01, 0x03, 0x04}, 10ms}, {{0x00, 0x0A}, 10ms}, {{0x00, 0x0B}, 10ms}, {{0x5A, 0x3C}, 0ms}},
         {reply}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh recorder is attached for each case, so chunks from the previous case do not
        // count.
        Events = {};
        Events.Attach(Comm);
        Comm.SetReadIntervalTimeout(c.Interval);
        ASSERT_NO_THROW(Comm.OpenPort());
        test::TFarEnd far(Pty);
        std::size_t total = 0;
        for (const TPiece& p : c.Pieces) {
            // Only builds the far end's script; nothing is sent until Start.
            far.Send(p.Data).Pause(p.GapAfter);
            total += p.Data.size();
        }
        far.Start();
        ASSERT_TRUE(far.WaitDone(kPatience)) << far.Failure();
        ASSERT_TRUE(RunUntil([&] { return Events.ReceivedBytes() >= total; }));
        // A chunk still open would show up after its silence: give it that time.
        Dispatcher->RunUntil([] { return false; }, std::chrono::milliseconds(3 * c.Interval));
        // Compared only after the wait, so a late extra chunk would show here: the wait is 3 × 60
        // = 180 ms in the first case and 600 ms in the second.
        EXPECT_EQ(Events.Chunks, c.Chunks);
        Comm.ClosePort();
    }
}

TEST_F(SerialPortTest, ReplyLongerThanTheReadBufferArrivesAs2048AndTheRest)
{
    const Bytes reply = Pattern(2100, 0x11);
    ASSERT_NO_THROW(Comm.OpenPort());
    // 2100 bytes written at once: the first read fills the 2048-byte buffer, and the remaining
    // 2100 − 2048 = 52 bytes come as a second chunk.
    ASSERT_TRUE(Pty.Write(reply));
    ASSERT_TRUE(RunUntil([&] { return Events.ReceivedBytes() >= reply.size(); }));
    ASSERT_EQ(Events.Chunks.size(), 2u);
    EXPECT_EQ(Events.Chunks[0].size(), 2048u);
    EXPECT_EQ(Events.Chunks[1].size(), 52u);
    EXPECT_EQ(Events.Joined(), reply);
}

TEST_F(SerialPortTest, BurstOfSmallChunksIsDeliveredInArrivalOrder)
{
    // Gaps far above the interval: each message is its own chunk unless the machine stalls,
    // and a stall may only merge whole messages, never split or reorder them.
    constexpr int kMessages = 80;
    // A 3 ms interval against 15 ms pauses normally makes each 3-byte message its own chunk.
    Comm.SetReadIntervalTimeout(3);
    ASSERT_NO_THROW(Comm.OpenPort());
    test::TFarEnd far(Pty);
    Bytes sent;
    for (int i = 0; i < kMessages; ++i) {
        // Each message is 0xA5, its index, then 0xFF minus its index, so any chunk made of whole
        // messages is a multiple of 3 long and starts with 0xA5.
        const Bytes message = {0xA5, static_cast<uint8_t>(i), static_cast<uint8_t>(0xFF - i)};
        far.Send(message).Pause(15ms);
        sent.insert(sent.end(), message.begin(), message.end());
    }
    far.Start();
    // Let the events pile up in the queue before anything is delivered.
    ASSERT_TRUE(far.WaitDone(kPatience * 2)) << far.Failure();
    ASSERT_TRUE(RunUntil([&] { return Events.ReceivedBytes() >= sent.size(); }));

    EXPECT_EQ(Events.Joined(), sent);
    // More than one chunk shows that the interval really split the stream.
    EXPECT_GT(Events.Chunks.size(), 1u);
    for (const Bytes& chunk : Events.Chunks) {
        ASSERT_EQ(chunk.size() % 3, 0u);
        EXPECT_EQ(chunk.front(), 0xA5) << "a chunk must start at a message";
    }
}

TEST_F(SerialPortTest, ReadTotalTimeoutEndsAReadWithoutAnIntervalLimit)
{
    // An interval of 0 leaves no silence rule, so only the 200 ms total timeout can end the read
    // and deliver the three bytes.
    Comm.SetReadIntervalTimeout(0);
    Comm.SetReadTotalTimeoutConstant(200);
    ASSERT_NO_THROW(Comm.OpenPort());
    const Bytes reply = {0x7E, 0x31, 0x0D};
    ASSERT_TRUE(Pty.Write(reply));
    ASSERT_TRUE(RunUntil([&] { return Events.ReceivedBytes() >= reply.size(); }));
    EXPECT_EQ(Events.Joined(), reply);
}

TEST_F(SerialPortTest, FarEndHangingUpRequestsAHangupAndEndsTheThreads)
{
    const int threads = test::ThreadCount();
    ASSERT_NO_THROW(Comm.OpenPort());
    // Opening adds a receive and a transmit thread.
    ASSERT_TRUE(test::WaitUntil([&] { return test::ThreadCount() == threads + 2; }, kPatience));

    const Bytes last = {0x01, 0x83, 0x02, 0xC0, 0xF1};
    test::TFarEnd far(Pty);
    // The far end sends its last bytes, waits 200 ms, then hangs up.
    far.Send(last).Pause(200ms).Hangup();
    far.Start();
    ASSERT_TRUE(far.WaitDone(kPatience)) << far.Failure();
    ASSERT_TRUE(RunUntil([&] { return Events.Hangups >= 1; }));
    EXPECT_EQ(Events.Joined(), last) << "bytes that came before the hang-up still arrive";
    // The receive thread ends instead of spinning on the dead line.
    EXPECT_TRUE(test::WaitUntil([&] { return test::ThreadCount() == threads + 1; }, kPatience));

    // The transmit thread finds out on its next write, and then takes no more.
    const uint8_t frame[] = {0x01, 0x03};
    // SendData still accepts the block because the transmit thread has not yet learned of the
    // hang-up; its failing write then reports the second hang-up.
    EXPECT_TRUE(Comm.SendData(frame, sizeof frame));
    ASSERT_TRUE(RunUntil([&] { return Events.Hangups >= 2; }));
    EXPECT_TRUE(test::WaitUntil([&] { return test::ThreadCount() == threads; }, kPatience));
    // With the transmit thread gone, the port takes no more data.
    EXPECT_FALSE(Comm.SendData(frame, sizeof frame));

    // ClosePort after a hang-up still leaves the component closed.
    Comm.ClosePort();
    EXPECT_FALSE(Comm.IsOpen());
}

TEST_F(SerialPortTest, AllByteValuesPassUnchangedBothWays)
{
    Bytes all(256);
    // Bytes 0 to 255 in order, so any translation of CR, NL, XON/XOFF or other control bytes would
    // show as a mismatch.
    std::iota(all.begin(), all.end(), 0);
    ASSERT_NO_THROW(Comm.OpenPort());

    ASSERT_TRUE(Pty.Write(all));
    ASSERT_TRUE(RunUntil([&] { return Events.ReceivedBytes() >= all.size(); }));
    EXPECT_EQ(Events.Joined(), all);

    ASSERT_TRUE(Comm.SendData(all.data(), all.size()));
    EXPECT_EQ(Pty.Read(all.size(), kPatience), all);
}

TEST_F(SerialPortTest, EventsStillQueuedWhenThePortClosesAreDropped)
{
    ASSERT_NO_THROW(Comm.OpenPort());
    ASSERT_TRUE(Pty.Write({0x01, 0x02, 0x03}));
    // Nothing drains the queue yet, so both events are still waiting when ClosePort runs; the
    // drain afterwards must deliver neither.
    ASSERT_TRUE(test::WaitUntil([&] { return Dispatcher->Pending() >= 2; }, kPatience))
        << "the transmit thread's first notice and the chunk";
    Comm.ClosePort();
    Dispatcher->RunPending();
    EXPECT_TRUE(Events.Chunks.empty());
    EXPECT_EQ(Events.SendEmpties, 0);
}

TEST(SerialPortLifetime, EventsOutliveTheComponentHarmlessly)
{
    // The handler of one event closes or destroys the component while more events wait.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        auto dispatcher = std::make_shared<TQueueDispatcher>();
        test::TPtyPair pty;
        auto comm = std::make_unique<TComm>(dispatcher);
        ConfigureLikeTheMonitor(*comm);
        // A 20 ms interval against 150 ms pauses makes each of the three bytes its own chunk.
        comm->SetReadIntervalTimeout(20);
        comm->SetCommName(pty.SlavePath());
        int chunks = 0;
        // comm is captured by reference, so the handler can reset the very unique_ptr that owns
        // the component running it.
        comm->OnReceiveData = [&](const uint8_t*, uint16_t) {
            ++chunks;
            if (destroy)
                comm.reset();
            else
                comm->ClosePort();
        };
        ASSERT_NO_THROW(comm->OpenPort());
        test::TFarEnd far(pty);
        far.Send({0x01}).Pause(150ms).Send({0x02}).Pause(150ms).Send({0x03});
        far.Start();
        ASSERT_TRUE(far.WaitDone(kPatience)) << far.Failure();
        // The transmit thread's first notice and three chunks.
        ASSERT_TRUE(test::WaitUntil([&] { return dispatcher->Pending() >= 4; }, kPatience));
        // One drain runs all four queued events; only the first chunk reaches the handler, so
        // chunks stays at 1.
        dispatcher->RunPending();
        EXPECT_EQ(chunks, 1);
        // comm is null only in the run where the handler destroyed it.
        EXPECT_EQ(comm == nullptr, destroy);
    }
}

}  // namespace
}  // namespace pellor

namespace pellor {
namespace {

// Told how the reply ends, the port hands a chunk on at its last byte: what follows 100 ms later,
// well within the silence that would otherwise end the chunk, makes a chunk of its own.
TEST_F(SerialPortTest, AChunkEndsAtTheExpectedLengthOrTerminator)
{
    struct TCase
    {
        const char* What;
        uint32_t Length;
        int Terminator;
        Bytes First, Second;
    };
    const std::vector<TCase> cases = {
        {"a Modbus reply of known length", 9, -1, {0x01, 0x03, 0x04, 0x00, 0x0A, 0x00, 0x0B, 0x5A, 0x3C}, {0x01, 0x83}},
        {"an ASCII reply ending in CR", 0, 0x0D, {0x7E, 0x32, 0x30, 0x0D}, {0x7E, 0x32, 0x31, 0x0D}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Events = {};
        Events.Attach(Comm);
        // A 400 ms interval is far above the 100 ms pause, so only the chunk end set below can
        // split First from Second.
        Comm.SetReadIntervalTimeout(400);
        ASSERT_NO_THROW(Comm.OpenPort());
        // Set on the already open port. The cases give either a length of 9 with -1 as terminator,
        // or a 0x0D terminator with 0 as length.
        Comm.SetChunkEnd(c.Length, c.Terminator);
        test::TFarEnd far(Pty);
        far.Send(c.First).Pause(100ms);
        far.Send(c.Second);
        far.Start();
        ASSERT_TRUE(far.WaitDone(kPatience)) << far.Failure();
        ASSERT_TRUE(RunUntil([&] { return Events.ReceivedBytes() >= c.First.size() + c.Second.size(); }));
        // 800 ms, twice the interval, gives a chunk that closes only on silence time to appear
        // before the comparison.
        Dispatcher->RunUntil([] { return false; }, 800ms);
        EXPECT_EQ(Events.Chunks, (std::vector<Bytes>{c.First, c.Second}));
        Comm.ClosePort();
    }
}

}  // namespace
}  // namespace pellor
