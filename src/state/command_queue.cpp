/*
 * Fills and drains the shared command slots. Queueing writes a slot and marks it active, and
 * TakePendingCommand hands each active slot out once, slot 0 first. Aging or dropping retires
 * slots with a reason in Dropped. The pointer that TakePendingCommand returns points into the
 * queue, so it holds until that slot is refilled or cleared.
 */
#include "state/command_queue.h"

#include <cstddef>

namespace pellor {

namespace {
PendingCommand& Slot(int slot)
{
    // Only slots 0 and 1 are ever written; anything else is a programming error we refuse to act on.
    static PendingCommand discard;
    if (slot < 0 || slot >= kCommandSlots)
        return discard = PendingCommand{};
    return CommandQueue[static_cast<std::size_t>(slot)];
}
}  // namespace

void QueueCommand(int slot, uint8_t address, uint8_t function, int32_t reg)
{
    PendingCommand& c = Slot(slot);
    c.Address = address;
    c.Function = function;
    c.Register = reg;
    c.CarriesValue = false;
    c.WaitedMs = 0;
    c.Dropped = TCommandDrop::None;
    c.Active = 0xFF;
}

void QueueCommand(int slot, uint8_t address, uint8_t function, int32_t reg, int32_t count)
{
    QueueCommand(slot, address, function, reg);
    Slot(slot).Count = count;
}

void QueueWrite(int slot, uint8_t address, int32_t reg, uint16_t value)
{
    // Function 6 is the Modbus single-register write, so it carries one value and a count of 1.
    constexpr uint8_t kWriteSingle = 6;
    QueueCommand(slot, address, kWriteSingle, reg, 1);
    Slot(slot).CarriesValue = true;
    Slot(slot).Value = value;
}

int DropPendingCommands(TCommandDrop reason)
{
    int dropped = 0;
    for (auto& c : CommandQueue) {
        if (c.Active != 0) {
            c.Active = 0;
            c.Dropped = reason;
            ++dropped;
        }
    }
    return dropped;
}

int AgePendingCommands(int32_t ms)
{
    int dropped = 0;
    for (auto& c : CommandQueue) {
        if (c.Active == 0)
            continue;
        c.WaitedMs += ms;
        // WaitedMs grows across calls, so a slot drops once its total wait reaches the lifetime;
        // the return value counts only this call's drops.
        if (c.WaitedMs >= kCommandLifetimeMs) {
            c.Active = 0;
            c.Dropped = TCommandDrop::TooLate;
            ++dropped;
        }
    }
    return dropped;
}

const PendingCommand* TakePendingCommand()
{
    for (auto& c : CommandQueue) {
        if (c.Active != 0) {
            c.Active = 0;
            return &c;
        }
    }
    return nullptr;
}

void ClearCommandQueue()
{
    CommandQueue.fill(PendingCommand{});
    ControlValue = 0;
}

}  // namespace pellor
