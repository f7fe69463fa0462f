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
    QueueCommand(-1, 1, 6, 20001);
    QueueCommand(kCommandSlots, 1, 6, 20001);
    EXPECT_EQ(TakePendingCommand(), nullptr);
}

}  // namespace
}  // namespace pellor
