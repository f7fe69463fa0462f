// The pseudo-terminals the other tests use force 8 data bits and no parity whatever is asked,
// so the frame flags are checked on the termios record itself.
#include "comm/serial_termios.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

// The component's default settings with both XON/XOFF directions turned off.
TLineSettings Monitor()
{
    TLineSettings s;
    s.Outx_XonXoffFlow = false;
    s.Inx_XonXoffFlow = false;
    return s;
}

// What a terminal looks like when nobody has made it raw yet.
termios2 Cooked()
{
    // A 7-bit, even-parity, 38400-baud record with echo, canonical input and VTIME 5, so every
    // flag BuildLineTermios must change starts out wrong.
    termios2 t{};
    t.c_iflag = ICRNL | IXON | BRKINT | IMAXBEL | IUTF8;
    t.c_oflag = OPOST | ONLCR;
    t.c_cflag = B38400 | CS7 | PARENB | HUPCL | CREAD;
    t.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 5;
    return t;
}

TEST(SerialTermios, FrameSettingsBecomeTheirControlFlags)
{
    struct TCase
    {
        TByteSize Size;
        TParity Parity;
        TStopBits Stop;
        tcflag_t Expected;  // of CSIZE | PARENB | PARODD | CMSPAR | CSTOPB
    };
    // Mark parity is PARENB | PARODD | CMSPAR and space parity is PARENB | CMSPAR; 1.5 stop bits
    // are requested as CSTOPB on a 5-bit frame.
    const TCase cases[] = {
        {TByteSize::_8, TParity::None, TStopBits::_1, CS8},
        {TByteSize::_8, TParity::None, TStopBits::_2, CS8 | CSTOPB},
        {TByteSize::_7, TParity::Even, TStopBits::_1, CS7 | PARENB},
        {TByteSize::_7, TParity::Odd, TStopBits::_1, CS7 | PARENB | PARODD},
        {TByteSize::_8, TParity::Mark, TStopBits::_1, CS8 | PARENB | PARODD | CMSPAR},
        {TByteSize::_8, TParity::Space, TStopBits::_1, CS8 | PARENB | CMSPAR},
        {TByteSize::_5, TParity::None, TStopBits::_1_5, CS5 | CSTOPB},
        {TByteSize::_6, TParity::None, TStopBits::_1, CS6},
    };
    for (const TCase& c : cases) {
        // The cases have no names, so the trace reports the case's index, taken as its pointer
        // distance from the start of the array.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        TLineSettings s = Monitor();
        s.ByteSize = c.Size;
        s.Parity = c.Parity;
        s.StopBits = c.Stop;
        termios2 t = Cooked();
        // Builds in place on the cooked record, so each flag checked shows whether
        // BuildLineTermios set or cleared it.
        BuildLineTermios(s, t);
        EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), c.Expected);
    }
}

TEST(SerialTermios, RatesUseTheirConstantOrTheKernelsFreeRate)
{
    struct TCase
    {
        int32_t Rate;
        tcflag_t Code;
    };
    // Rates with a B constant put it in CBAUD, while 14400 and 250000 use BOTHER; in every case
    // the exact rate also goes into c_ospeed and c_ispeed.
    const TCase cases[] = {
        {1200, B1200}, {9600, B9600}, {14400, BOTHER}, {19200, B19200}, {115200, B115200}, {250000, BOTHER},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Rate);
        TLineSettings s = Monitor();
        s.BaudRate = c.Rate;
        termios2 t = Cooked();
        BuildLineTermios(s, t);
        EXPECT_EQ(t.c_cflag & CBAUD, c.Code);
        EXPECT_EQ(t.c_cflag & CIBAUD, 0u) << "input follows output";
        EXPECT_EQ(t.c_ospeed, static_cast<speed_t>(c.Rate));
        EXPECT_EQ(t.c_ispeed, static_cast<speed_t>(c.Rate));
    }
}

TEST(SerialTermios, MonitorLineIsRawWithoutFlowControl)
{
    termios2 t = Cooked();
    BuildLineTermios(Monitor(), t);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | BRKINT | INPCK | ISTRIP | IUTF8), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // HUPCL, which is set in the cooked record, must be cleared along with hardware flow control.
    EXPECT_EQ(t.c_cflag & (CRTSCTS | HUPCL), 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    // VMIN 1 with VTIME 0 means a read waits for at least one byte, with no termios timer.
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST(SerialTermios, FlowAndCheckSettingsBecomeTheirFlags)
{
    struct TCase
    {
        const char* What;
        void (*Set)(TLineSettings&);
        tcflag_t Iflag;  // of IXON | IXOFF | INPCK
        tcflag_t Cflag;  // of CRTSCTS
    };
    // CTS output flow and RTS handshake both turn on CRTSCTS; unlike the monitor's settings, the
    // component's own defaults have both XON/XOFF directions on.
    const TCase cases[] = {
        {"CTS output flow", [](TLineSettings& s) { s.Outx_CtsFlow = true; }, 0, CRTSCTS},
        {"RTS handshake", [](TLineSettings& s) { s.RtsControl = TRtsControl::RtsHandshake; }, 0, CRTSCTS},
        {"XON/XOFF out", [](TLineSettings& s) { s.Outx_XonXoffFlow = true; }, IXON, 0},
        {"XON/XOFF in", [](TLineSettings& s) { s.Inx_XonXoffFlow = true; }, IXOFF, 0},
        {"parity check", [](TLineSettings& s) { s.ParityCheck = true; }, INPCK, 0},
        {"component defaults", [](TLineSettings& s) { s = TLineSettings{}; }, IXON | IXOFF, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TLineSettings s = Monitor();
        // Each case changes one setting from the monitor's, so only that setting's flag should
        // appear.
        c.Set(s);
        termios2 t = Cooked();
        BuildLineTermios(s, t);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | INPCK), c.Iflag);
        EXPECT_EQ(t.c_cflag & CRTSCTS, c.Cflag);
    }
}

}  // namespace
}  // namespace pellor
