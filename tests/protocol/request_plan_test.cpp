// The line pace's plan on the Modbus codec: every unit's mode and alarm words in every round,
// the other steps spread over the rounds with the measurements first, lost units only watched.
#include "protocol/request_plan.h"

#include "equipment/equipment_list.h"
#include "protocol/device_table.h"
#include "protocol/link_state.h"
#include "protocol/modbus_codec.h"
#include "protocol/program_state.h"
#include "state/engine_state.h"
#include "state/user_params.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace pellor {
namespace {

struct Request
{
    int Address;
    uint32_t Register; // five-digit
    int Count;
};

class RequestPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        PortInfo.FastPoll = 1;
    }
    void TearDown() override { ResetProgramState(); }

    static void List(int units, int lost = 0)
    {
        for (int a = 1; a <= units; ++a) {
            EquipmentList.Entries[EquipmentList.Count++].Address = static_cast<uint8_t>(a);
            DeviceAt(static_cast<unsigned>(a)).LinkState = a <= lost ? kLinkLost : kLinkOk;
        }
    }

    std::vector<Request> Build(int n)
    {
        std::vector<Request> out;
        for (int i = 0; i < n; ++i) {
            codec.BuildRequest();
            EXPECT_EQ(codec.TxLength, 8);
            out.push_back({codec.TxAddress, codec.Register, codec.Count});
        }
        return out;
    }

    static bool IsWatch(const Request& r) { return r.Register == ModbusWatchRead().Register && r.Count == 3; }

    TMModbus codec{TxBuffer.data(), RxBuffer.data()};
};

TEST_F(RequestPlanTest, EveryRoundReadsEveryUnitsModeAndSomeOfTheRest)
{
    List(16);
    const std::vector<Request> sent = Build(400);
    // Rounds start at a watch read of unit 1.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < sent.size(); ++i)
        if (IsWatch(sent[i]) && sent[i].Address == 1)
            starts.push_back(i);
    ASSERT_GE(starts.size(), 6u);
    for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
        std::map<int, int> watched;
        int others = 0;
        for (std::size_t i = starts[r]; i < starts[r + 1]; ++i) {
            if (IsWatch(sent[i]))
                ++watched[sent[i].Address];
            else
                ++others;
        }
        EXPECT_EQ(watched.size(), 16u) << "round " << r;
        for (const auto& [address, n] : watched)
            EXPECT_EQ(n, 1) << "unit " << address << " round " << r;
        // Two thirds of the watch reads' wire time (16 x 42 ms at 9600 baud with 15 ms to turn
        // round) buys five to seven steps of 57 to 119 ms.
        EXPECT_GE(others, 4) << "round " << r;
        EXPECT_LE(others, 8) << "round " << r;
    }
    // Each unit's measurements come before each of its other steps.
    std::map<int, std::vector<uint32_t>> steps;
    for (const Request& r : sent)
        if (!IsWatch(r))
            steps[r.Address].push_back(r.Register);
    const std::vector<uint32_t> first{30001, 30021, 30071, 30001, 30021, 40001};
    ASSERT_GE(steps[1].size(), first.size());
    EXPECT_EQ(std::vector<uint32_t>(steps[1].begin(), steps[1].begin() + 6), first);
}

TEST_F(RequestPlanTest, LostUnitsAreOnlyWatchedAndTheSpecifiedPaceIsLeftAlone)
{
    List(4, 2); // units 1 and 2 are lost
    for (const Request& r : Build(200)) {
        if (r.Address <= 2) {
            EXPECT_TRUE(IsWatch(r)) << r.Address << " " << r.Register;
        }
    }

    SetUp();
    PortInfo.FastPoll = 0;
    List(2);
    for (const Request& r : Build(20)) {
        EXPECT_FALSE(IsWatch(r));
    }
}

} // namespace
} // namespace pellor
