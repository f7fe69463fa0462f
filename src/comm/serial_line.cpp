// The kernel's termios2 is needed for rates without a B constant; its header clashes with
// <termios.h>, so this file must not include that one.
#include "comm/serial_line.h"

#include <cerrno>

#include "comm/serial_termios.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <cstdint>

namespace pellor {
namespace {

struct TRateConstant
{
    uint32_t Rate;
    tcflag_t Code;
};

// Every rate with its own B constant; any other rate goes through BOTHER with the number in
// c_ispeed and c_ospeed.
constexpr TRateConstant kRateConstants[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// Linear search: 14400 matches nothing and yields BOTHER, while 9600 yields B9600.
tcflag_t RateCode(uint32_t rate)
{
    for (const auto& c : kRateConstants)
        if (c.Rate == rate)
            return c.Code;
    return BOTHER;
}

tcflag_t DataBitsFlag(TByteSize size)
{
    switch (size) {
    case TByteSize::_5:
        return CS5;
    case TByteSize::_6:
        return CS6;
    case TByteSize::_7:
        return CS7;
    case TByteSize::_8:
        break;
    }
    return CS8;
}

tcflag_t ParityFlags(TParity parity)
{
    switch (parity) {
    case TParity::None:
        break;
    case TParity::Odd:
        return PARENB | PARODD;
    case TParity::Even:
        return PARENB;
    case TParity::Mark:
        // With CMSPAR the parity bit is fixed: PARODD makes it always 1 (mark), without it always
        // 0 (space).
        return PARENB | CMSPAR | PARODD;
    case TParity::Space:
        return PARENB | CMSPAR;
    }
    return 0;
}

void SetModemLine(int fd, int line, bool on)
{
    // TIOCMBIS and TIOCMBIC take a pointer to a bit mask, so the line is copied into a local.
    int bits = line;
    (void)ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits);
}

// Turns on the driver's RS-485 mode with RTS high while sending and low after; a driver without
// RS-485 support fails TIOCGRS485 and the line is left alone.
void RequestRs485Direction(int fd)
{
    serial_rs485 rs{};
    if (ioctl(fd, TIOCGRS485, &rs) != 0)
        return;
    rs.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    rs.flags &= ~SER_RS485_RTS_AFTER_SEND;
    (void)ioctl(fd, TIOCSRS485, &rs);
}

}  // namespace

void BuildLineTermios(const TLineSettings& s, termios2& t)
{
    // Clears every input translation so bytes arrive unchanged, then turns back on only the parity
    // check and the XON/XOFF directions the settings ask for.
    t.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXANY |
                   IXOFF | IMAXBEL | IUTF8);
    if (s.ParityCheck)
        t.c_iflag |= INPCK;
    if (s.Outx_XonXoffFlow)
        t.c_iflag |= IXON;
    if (s.Inx_XonXoffFlow)
        t.c_iflag |= IXOFF;

    t.c_oflag &= ~OPOST;
    // No output processing, canonical mode, echo or signal characters: raw bytes both ways.
    t.c_lflag &= ~(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);

    const uint32_t rate = static_cast<uint32_t>(s.BaudRate);
    // CBAUD and CIBAUD are cleared before the new rate code is ORed in, so no bits of the previous
    // rate survive.
    t.c_cflag &= ~(CBAUD | CIBAUD | CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS | HUPCL);
    t.c_cflag |= CREAD | CLOCAL | RateCode(rate) | DataBitsFlag(s.ByteSize) | ParityFlags(s.Parity);
    if (s.StopBits != TStopBits::_1)
        t.c_cflag |= CSTOPB;
    if (s.Outx_CtsFlow || s.RtsControl == TRtsControl::RtsHandshake)
        t.c_cflag |= CRTSCTS;
    // The input rate follows the output rate (CIBAUD is clear); the kernel reads both fields
    // only with BOTHER but fills them in for the B constants.
    t.c_ispeed = rate;
    t.c_ospeed = rate;

    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_cc[VSTART] = static_cast<cc_t>(s.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(s.XoffChar);
}

bool ApplyLineSettings(int fd, const TLineSettings& settings)
{
    // A zero or negative rate is refused before any ioctl, with errno EINVAL as if the driver had
    // refused, so the caller reports it the same way.
    if (settings.BaudRate <= 0) {
        errno = EINVAL;
        return false;
    }
    // termios2 through TCGETS2 and TCSETS2 carries the numeric speed that BOTHER needs.
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    BuildLineTermios(settings, t);
    if (ioctl(fd, TCSETS2, &t) != 0)
        return false;

    // DTR is asserted in every mode except DtrDisable, DtrHandshake included.
    SetModemLine(fd, TIOCM_DTR, settings.DtrControl != TDtrControl::DtrDisable);
    switch (settings.RtsControl) {
    case TRtsControl::RtsEnable:
        SetModemLine(fd, TIOCM_RTS, true);
        break;
    case TRtsControl::RtsDisable:
        SetModemLine(fd, TIOCM_RTS, false);
        break;
    case TRtsControl::RtsHandshake:
        break;  // the driver drives RTS under CRTSCTS
    case TRtsControl::RtsTransmissionAvailable:
        RequestRs485Direction(fd);
        break;
    }
    return true;
}

}  // namespace pellor
