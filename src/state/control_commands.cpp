/*
 * Checks and queues the operator's control commands as single-register writes in the control slot,
 * and reads back that slot's state; ParseTestTime turns the test-time text into the seconds the
 * battery test sends.
 */
#include "state/control_commands.h"

#include <charconv>

#include "state/command_queue.h"

namespace pellor {

std::optional<uint16_t> ParseTestTime(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const bool negative = text.front() == '-';
    std::string_view digits = negative || text.front() == '+' ? text.substr(1) : text;
    // A lone sign leaves nothing to parse, so it counts as not a whole number and gives 1.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return uint16_t{1};
    // Only the size matters past 65535, so leading zeros and any length are fine.
    const std::size_t first = digits.find_first_not_of('0');
    // All zeros, signed or not, leave nothing here, so "-00" gives 0 rather than nothing.
    digits = first == std::string_view::npos ? std::string_view{} : digits.substr(first);
    if (digits.empty())
        return uint16_t{0};
    // Six or more significant digits already exceed 65535, so from_chars only sees at most five;
    // "+65536" passes here and is refused below.
    if (negative || digits.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value > 0xFFFF)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

namespace {
TQueueResult QueueControl(uint8_t address, int32_t reg, uint16_t value)
{
    if (address == 0)
        return TQueueResult::NoUnitSelected;
    QueueWrite(kControlSlot, address, reg, value);
    // Kept as int16_t, so the on/off code 0xA001 reads back as -24575.
    ControlValue = static_cast<int16_t>(value);
    return TQueueResult::Queued;
}
} // namespace

TQueueResult QueueBatteryTest(uint8_t address, uint16_t seconds, bool protocolTakesCommands, bool portOpen)
{
    // The port is checked before the protocol, so a closed port reports PortClosed under any
    // protocol.
    if (!portOpen)
        return TQueueResult::PortClosed;
    if (!protocolTakesCommands)
        return TQueueResult::NotModbus;
    return QueueControl(address, kRegBatteryTest, seconds);
}

TQueueResult QueueTurnOnOff(uint8_t address, bool on, bool portOpen)
{
    if (!portOpen)
        return TQueueResult::PortClosed;
    return QueueControl(address, on ? kRegTurnOn : kRegTurnOff, kOnOffCode);
}

bool ControlCommandPending()
{
    return CommandQueue[kControlSlot].Active != 0;
}

TCommandDrop ControlCommandDropped()
{
    return CommandQueue[kControlSlot].Dropped;
}

} // namespace pellor
