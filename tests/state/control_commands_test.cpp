/*
 * Tests the operator's control commands. ParseTestTime reads a battery test length in seconds.
 * QueueBatteryTest and QueueTurnOnOff put one value write into the control slot after checking
 * that a unit is selected, that the port is open and, for the battery test, that the link is
 * Modbus. Each refusal returns its own TQueueResult and leaves the queue and ControlValue
 * untouched. The fixture clears the global queue around each test.
 */
#include "state/control_commands.h"

#include "state/command_queue.h"

#include <gtest/gtest.h>

namespace pellor {
namespace {

class ControlCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearCommandQueue(); }
    void TearDown() override { ClearCommandQueue(); }
};

TEST(ParseTestTime, TextToSeconds)
{
    struct Case
    {
        const char* text;
        std::optional<uint16_t> seconds;
    };
    // Only whole numbers from 0 to 65535 become seconds, leading zeros allowed. Empty, negative or
    // larger text gives nullopt rather than a value cut to 16 bits, while text with letters gives
    // 1, as listed.
    const Case cases[] = {
        {"60", 60},
        {"30", 30},
        {"0", 0},
        {"0030", 30},
        {"65535", 65535},
        {"", std::nullopt},
        {"65536", std::nullopt},
        {"70000", std::nullopt}, // the low 16 bits would start a 4464 s test
        {"99999999999999999999", std::nullopt},
        {"-5", std::nullopt}, // pasted; as 16 bits it would be 65531 s
        {"abc", 1},           // pasted text that is no number
        {"12a", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTestTime(c.text), c.seconds) << '"' << c.text << '"';
}

TEST_F(ControlCommandsTest, CommandsFillTheControlSlot)
{
    struct Case
    {
        const char* name;
        TQueueResult (*queue)(uint8_t);
        int32_t reg;
        int16_t value;
    };
    // A zero-second test is the cancel. On and off use different registers with the same 0xA001,
    // which sits in ControlValue as int16 and in the slot as uint16.
    const Case cases[] = {
        {"test", [](uint8_t a) { return QueueBatteryTest(a, 30, true, true); }, 20003, 30},
        {"cancel", [](uint8_t a) { return QueueBatteryTest(a, 0, true, true); }, 20003, 0},
        {"on", [](uint8_t a) { return QueueTurnOnOff(a, true, true); }, 20001, static_cast<int16_t>(0xA001)},
        {"off", [](uint8_t a) { return QueueTurnOnOff(a, false, true); }, 20002, static_cast<int16_t>(0xA001)},
    };
    // Clearing per case checks each command alone in the control slot and lets the empty setting
    // slot be asserted.
    for (const Case& c : cases) {
        ClearCommandQueue();
        EXPECT_EQ(c.queue(9), TQueueResult::Queued) << c.name;
        EXPECT_TRUE(ControlCommandPending()) << c.name;
        const PendingCommand& slot = CommandQueue[kControlSlot];
        EXPECT_EQ(slot.Address, 9) << c.name;
        EXPECT_EQ(slot.Function, 6) << c.name;
        EXPECT_EQ(slot.Register, c.reg) << c.name;
        EXPECT_EQ(ControlValue, c.value) << c.name;
        EXPECT_TRUE(slot.CarriesValue) << c.name;
        EXPECT_EQ(slot.Value, static_cast<uint16_t>(c.value)) << c.name;
        EXPECT_EQ(CommandQueue[kSettingSlot].Active, 0) << c.name;
    }
}

TEST_F(ControlCommandsTest, NoUnitOrNoModbusQueuesNothing)
{
    ControlValue = 77;
    // Address 0 means no unit is selected; the Modbus check is reached only with a real unit, here
    // 4.
    EXPECT_EQ(QueueTurnOnOff(0, false, true), TQueueResult::NoUnitSelected);
    EXPECT_EQ(QueueTurnOnOff(0, true, true), TQueueResult::NoUnitSelected);
    EXPECT_EQ(QueueBatteryTest(0, 30, true, true), TQueueResult::NoUnitSelected);
    EXPECT_EQ(QueueBatteryTest(4, 30, false, true), TQueueResult::NotModbus);
    EXPECT_FALSE(ControlCommandPending());
    EXPECT_EQ(ControlValue, 77);
}

// A command kept while the port is closed would go out at the next opening, or after an
// automatic reconnect, with nobody watching: with the port not open nothing is queued at all.
TEST_F(ControlCommandsTest, PortNotOpenQueuesNothing)
{
    ControlValue = 77;
    // Even a cancel with 0 seconds is refused while the port is not open.
    EXPECT_EQ(QueueTurnOnOff(4, false, false), TQueueResult::PortClosed);
    EXPECT_EQ(QueueTurnOnOff(4, true, false), TQueueResult::PortClosed);
    EXPECT_EQ(QueueBatteryTest(4, 30, true, false), TQueueResult::PortClosed);
    EXPECT_EQ(QueueBatteryTest(4, 0, true, false), TQueueResult::PortClosed);
    EXPECT_FALSE(ControlCommandPending());
    EXPECT_EQ(ControlValue, 77);
}

} // namespace
} // namespace pellor
