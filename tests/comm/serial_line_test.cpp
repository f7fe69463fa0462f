/*
 * Checks what TComm writes into the pseudo-terminal's settings, read back from the slave side. It
 * covers the baud rate, raw mode without flow control after opening, and setters that reach an
 * open port only when their value changes. It also covers the XON/XOFF characters. Rates are read
 * through support helpers that report values such as 14400, which have no B constant.
 */
#include "serial_port_fixture.h"
#include "support/line_readback.h"

#include <termios.h>

namespace pellor {
namespace {

// Reads the current termios of fd; a failing tcgetattr becomes a test failure, but the zeroed
// record is still returned.
termios LineOf(int fd)
{
    termios t{};
    EXPECT_EQ(tcgetattr(fd, &t), 0);
    return t;
}

TEST_F(SerialPortTest, EveryOfferedRateIsReallySetOnTheLine)
{
    // 14400 has no B constant; a driver that got B38400 or a stale rate instead would fail here.
    Comm.SetBaudRate(14400);
    ASSERT_NO_THROW(Comm.OpenPort());
    EXPECT_EQ(test::LineOutputRate(Pty.SlaveFd()), 14400u);
    EXPECT_EQ(test::LineInputRate(Pty.SlaveFd()), 14400u);

    // Each SetBaudRate on the already open port must reach the line at once, for output and input,
    // without reopening.
    for (const uint32_t rate : {1200u, 2400u, 4800u, 9600u, 14400u, 19200u, 38400u, 57600u, 115200u}) {
        SCOPED_TRACE(rate);
        Comm.SetBaudRate(static_cast<int32_t>(rate));
        EXPECT_EQ(test::LineOutputRate(Pty.SlaveFd()), rate);
        EXPECT_EQ(test::LineInputRate(Pty.SlaveFd()), rate);
    }
    const termios last = LineOf(Pty.SlaveFd());
    // Through the classic termios API, the last rate of 115200 still shows as its B constant.
    EXPECT_EQ(cfgetospeed(&last), static_cast<speed_t>(B115200));
}

TEST_F(SerialPortTest, OpenedLineIsRawWithoutFlowControl)
{
    ASSERT_NO_THROW(Comm.OpenPort());
    const termios t = LineOf(Pty.SlaveFd());
    // After the 8N1 setup there is no odd, mark or space parity, no second stop bit and no
    // hardware flow control; CREAD and CLOCAL must both be set.
    EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | INPCK | ISTRIP | ICRNL | INLCR | IGNCR | BRKINT), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
}

TEST_F(SerialPortTest, ChangesReachTheOpenPortButTheSameValueAgainDoesNothing)
{
    ASSERT_NO_THROW(Comm.OpenPort());
    // With no rate set, the line opens at 9600.
    ASSERT_EQ(test::LineOutputRate(Pty.SlaveFd()), 9600u);

    // Someone else retunes the line behind the component's back.
    termios other = LineOf(Pty.SlaveFd());
    // The outside change to 300 baud and two stop bits is made directly on the slave, where Comm
    // cannot see it.
    cfsetspeed(&other, B300);
    other.c_cflag |= CSTOPB;
    ASSERT_EQ(tcsetattr(Pty.SlaveFd(), TCSANOW, &other), 0);

    // Both values equal what Comm already holds, so the outside 300 baud and CSTOPB must survive.
    Comm.SetBaudRate(9600);
    Comm.SetStopBits(TStopBits::_1);
    EXPECT_EQ(test::LineOutputRate(Pty.SlaveFd()), 300u) << "an unchanged value must not touch the line";
    EXPECT_NE(LineOf(Pty.SlaveFd()).c_cflag & CSTOPB, 0u);

    // Going to two stop bits and back is a real change each time, so the second call writes one
    // stop bit and clears the outside CSTOPB.
    Comm.SetStopBits(TStopBits::_2);
    Comm.SetStopBits(TStopBits::_1);
    EXPECT_EQ(LineOf(Pty.SlaveFd()).c_cflag & CSTOPB, 0u);
    Comm.SetBaudRate(19200);
    EXPECT_EQ(test::LineOutputRate(Pty.SlaveFd()), 19200u);

    // Parity alone waits for the next open. A pseudo-terminal drops PARENB whatever is asked
    // but keeps PARODD, which odd parity sets.
    Comm.SetParity(TParity::Odd);
    // Still clear, so the open line was not rewritten; after the reopen, odd parity shows through
    // PARODD.
    EXPECT_EQ(LineOf(Pty.SlaveFd()).c_cflag & PARODD, 0u);
    Comm.ClosePort();
    ASSERT_NO_THROW(Comm.OpenPort());
    EXPECT_NE(LineOf(Pty.SlaveFd()).c_cflag & PARODD, 0u);
}

TEST_F(SerialPortTest, SoftwareFlowControlUsesTheChosenCharacters)
{
    Comm.SetOutx_XonXoffFlow(true);
    Comm.SetInx_XonXoffFlow(true);
    Comm.SetXonChar(0x21);
    Comm.SetXoffChar(0x23);
    ASSERT_NO_THROW(Comm.OpenPort());
    const termios t = LineOf(Pty.SlaveFd());
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    // The chosen 0x21 and 0x23 land in the start and stop control characters.
    EXPECT_EQ(t.c_cc[VSTART], 0x21);
    EXPECT_EQ(t.c_cc[VSTOP], 0x23);
}

}  // namespace
}  // namespace pellor
