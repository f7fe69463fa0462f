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
    c.Active = 0xFF;
}

void QueueCommand(int slot, uint8_t address, uint8_t function, int32_t reg, int32_t count)
{
    QueueCommand(slot, address, function, reg);
    Slot(slot).Count = count;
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
