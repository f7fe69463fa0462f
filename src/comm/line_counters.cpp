/*
 * Reads the driver's interrupt counters with TIOCGICOUNT and reports which of them moved between
 * two readings; TLineWatch keeps the last reading so each Poll yields only the changes since the
 * one before.
 */
#include "comm/line_counters.h"

#include "comm/serial_settings.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace pellor {

TLineChanges CompareLineCounts(const TLineCounts& before, const TLineCounts& after)
{
    TLineChanges c;
    // Only whether a counter changed matters, not by how much: three new frame errors and one both
    // set kLineErrorFrame once.
    if (after.BufferOverrun != before.BufferOverrun)
        c.Errors |= kLineErrorRxOver;
    if (after.Overrun != before.Overrun)
        c.Errors |= kLineErrorOverrun;
    if (after.Parity != before.Parity)
        c.Errors |= kLineErrorParity;
    if (after.Frame != before.Frame)
        c.Errors |= kLineErrorFrame;
    if (after.Break != before.Break)
        c.Errors |= kLineErrorBreak;
    if (after.CarrierDetect != before.CarrierDetect)
        c.Modem |= kModemCarrierDetect;
    if (after.Ring != before.Ring)
        c.Modem |= kModemRing;
    return c;
}

std::optional<TLineCounts> ReadLineCounts(int fd)
{
    serial_icounter_struct ic{};
    if (ioctl(fd, TIOCGICOUNT, &ic) != 0)
        return std::nullopt;
    TLineCounts c;
    c.Frame = static_cast<uint32_t>(ic.frame);
    c.Parity = static_cast<uint32_t>(ic.parity);
    c.Overrun = static_cast<uint32_t>(ic.overrun);
    c.Break = static_cast<uint32_t>(ic.brk);
    c.BufferOverrun = static_cast<uint32_t>(ic.buf_overrun);
    c.CarrierDetect = static_cast<uint32_t>(ic.dcd);
    c.Ring = static_cast<uint32_t>(ic.rng);
    return c;
}

TLineWatch::TLineWatch(int fd) : FFd(fd), FLast(ReadLineCounts(fd)) {}

TLineChanges TLineWatch::Poll()
{
    // Without counters at construction the watch stays silent for good; a failed read later keeps
    // the old reading, so the next good one still covers the whole gap.
    if (!FLast)
        return {};
    const auto now = ReadLineCounts(FFd);
    if (!now)
        return {};
    const TLineChanges changes = CompareLineCounts(*FLast, *now);
    FLast = now;
    return changes;
}

}  // namespace pellor
