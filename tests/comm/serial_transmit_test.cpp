#include "serial_port_fixture.h"

#include <vector>

namespace pellor {
namespace {

using Bytes = std::vector<uint8_t>;

TEST_F(SerialPortTest, BlocksGoOutWholeAndInTheOrderQueued)
{
    ASSERT_NO_THROW(Comm.OpenPort());
    Bytes expected;
    for (int i = 0; i < 60; ++i) {
        // Sizes from 1 to 300 so some blocks outgrow what one write takes at a time.
        Bytes block(static_cast<std::size_t>(1 + (i * 37) % 300), static_cast<uint8_t>(i));
        ASSERT_TRUE(Comm.SendData(block.data(), block.size()));
        expected.insert(expected.end(), block.begin(), block.end());
    }
    EXPECT_EQ(Pty.Read(expected.size(), kPatience), expected);
}

TEST_F(SerialPortTest, SendDataEmptyIsAnnouncedAtStartAndAfterARunOfWrites)
{
    ASSERT_NO_THROW(Comm.OpenPort());
    ASSERT_TRUE(RunUntil([&] { return Events.SendEmpties == 1; }));
    EXPECT_TRUE(Comm.SendDataEmpty());

    const Bytes request = {0x01, 0x06, 0x4E, 0x21, 0x00, 0x1E, 0x9C, 0x00};
    ASSERT_TRUE(Comm.SendData(request.data(), request.size()));
    EXPECT_EQ(Pty.Read(request.size(), kPatience), request);
    ASSERT_TRUE(RunUntil([&] { return Events.SendEmpties == 2; }));
    EXPECT_TRUE(Comm.SendDataEmpty());

    // Nothing more is announced while nothing is written.
    Dispatcher->RunUntil([] { return false; }, 200ms);
    EXPECT_EQ(Events.SendEmpties, 2);
}

TEST_F(SerialPortTest, CloseReturnsPromptlyWhileBothThreadsAreBlocked)
{
    const int fds = test::OpenFdCount();
    const int threads = test::ThreadCount();
    ASSERT_NO_THROW(Comm.OpenPort());

    // Far more than a pseudo-terminal buffers while nobody reads the far end: the transmit
    // thread stalls mid-block, the receive thread waits for a first byte that never comes.
    const Bytes big(1 << 20, 0x5A);
    ASSERT_TRUE(Comm.SendData(big.data(), big.size()));
    ASSERT_TRUE(test::WaitUntil([&] { return Pty.PendingAtMaster() > 0; }, kPatience));
    EXPECT_FALSE(Comm.SendDataEmpty());

    const auto before = std::chrono::steady_clock::now();
    Comm.ClosePort();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s) << "the threads must not wait out their 10 s";
    EXPECT_TRUE(Comm.SendDataEmpty());
    EXPECT_EQ(test::OpenFdCount(), fds);
    EXPECT_TRUE(test::WaitUntil([&] { return test::ThreadCount() == threads; }, kPatience));
}

}  // namespace
}  // namespace pellor
