/*
 * Tests the shared command queue: a fixed array of slots, each holding at most one pending
 * command. QueueCommand and QueueWrite fill a slot and overwrite what it held. TakePendingCommand
 * hands out and clears the lowest active slot, so the setting slot goes before the control slot.
 * DropPendingCommands and AgePendingCommands clear slots and record why in Dropped. The fixture
 * empties the global queue before each test.
 */
#include "state/command_queue.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

class CommandQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearCommandQueue(); }
};

TEST_F(CommandQueueTest, SecondCommandInSameSlotReplacesTheFirst)
{
    // ControlValue lives outside the slot, so the value it holds when the command is taken, here
    // 60, is the one that counts.
    QueueCommand(kControlSlot, 5, 6, 20003);
    ControlValue = 30;
    QueueCommand(kControlSlot, 5, 6, 20003);
    ControlValue = 60;

    const PendingCommand* c = TakePendingCommand();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Register, 20003);
    EXPECT_EQ(ControlValue, 60);
    EXPECT_EQ(TakePendingCommand(), nullptr) << "one pending command, not two";
}

TEST_F(CommandQueueTest, LowerSlotIsTakenFirstAndCountIsKeptWhenNotGiven)
{
    QueueCommand(kSettingSlot, 7, 6, 40004, 1);
    QueueCommand(kControlSlot, 8, 6, 20001);
    QueueCommand(kSettingSlot, 9, 6, 40005);   // count not given: the earlier count stays

    // Address and register come from the later call, and the count of 1 from the first.
    const PendingCommand* first = TakePendingCommand();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Address, 9);
    EXPECT_EQ(first->Register, 40005);
    EXPECT_EQ(first->Count, 1);
    const PendingCommand* second = TakePendingCommand();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Register, 20001);
    EXPECT_EQ(TakePendingCommand(), nullptr);
}

TEST_F(CommandQueueTest, SlotOutsideTheQueueChangesNothing)
{
    // -1 and kCommandSlots lie just outside the valid slots 0 to kCommandSlots - 1.
    QueueCommand(-1, 1, 6, 20001);
    QueueCommand(kCommandSlots, 1, 6, 20001);
    EXPECT_EQ(TakePendingCommand(), nullptr);
}

TEST_F(CommandQueueTest, AWriteCarriesItsValueAndAPlainCommandDoesNot)
{
    QueueWrite(kSettingSlot, 5, 40013, 0xFFCE);
    const PendingCommand* write = TakePendingCommand();
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(write->Function, 6);
    EXPECT_TRUE(write->CarriesValue);
    EXPECT_EQ(write->Value, 0xFFCE);

    QueueCommand(kSettingSlot, 5, 6, 40013); // the same slot reused without a value
    const PendingCommand* plain = TakePendingCommand();
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->CarriesValue);
}

TEST_F(CommandQueueTest, DroppedSlotsAreFreedAndSayWhy)
{
    QueueWrite(kSettingSlot, 5, 40013, 1);
    QueueWrite(kControlSlot, 5, 20002, 0xA001);
    // Both active slots are counted and marked. A later QueueWrite resets Dropped to None, and a
    // taken command never carries a drop reason.
    EXPECT_EQ(DropPendingCommands(TCommandDrop::PortClosed), 2);
    EXPECT_EQ(TakePendingCommand(), nullptr);
    EXPECT_EQ(CommandQueue[kSettingSlot].Dropped, TCommandDrop::PortClosed);
    EXPECT_EQ(CommandQueue[kControlSlot].Dropped, TCommandDrop::PortClosed);
    EXPECT_EQ(DropPendingCommands(TCommandDrop::PortClosed), 0) << "nothing left to drop";

    QueueWrite(kControlSlot, 5, 20001, 0xA001);
    EXPECT_EQ(CommandQueue[kControlSlot].Dropped, TCommandDrop::None) << "a new command starts afresh";
    const PendingCommand* taken = TakePendingCommand();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Dropped, TCommandDrop::None) << "taken, so sent, not dropped";
}

TEST_F(CommandQueueTest, ACommandThatWaitedTenSecondsIsDroppedAsTooLate)
{
    QueueWrite(kControlSlot, 5, 20003, 60);
    // Ageing adds the milliseconds to each active slot's wait and drops a slot once the wait
    // reaches kCommandLifetimeMs. The control write stands at lifetime - 100, so 100 more brings
    // it exactly to the lifetime, while the setting write queued in between has waited only 100.
    EXPECT_EQ(AgePendingCommands(kCommandLifetimeMs - 100), 0);
    QueueWrite(kSettingSlot, 5, 40013, 1); // queued later: its own ten seconds
    EXPECT_EQ(AgePendingCommands(100), 1);
    EXPECT_EQ(CommandQueue[kControlSlot].Active, 0);
    EXPECT_EQ(CommandQueue[kControlSlot].Dropped, TCommandDrop::TooLate);
    EXPECT_NE(CommandQueue[kSettingSlot].Active, 0);

    // Queued again, the slot's wait starts from nothing.
    QueueWrite(kControlSlot, 5, 20003, 60);
    // The setting write now reaches the lifetime and is dropped, while the requeued control write
    // stands at lifetime - 100.
    EXPECT_EQ(AgePendingCommands(kCommandLifetimeMs - 100), 1) << "only the setting write was due";
    EXPECT_NE(CommandQueue[kControlSlot].Active, 0);
}

}  // namespace
}  // namespace pellor
