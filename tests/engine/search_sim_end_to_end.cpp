// A bus search through the real engine and serial port against the UPS simulator, for Modbus
// RTU and for YD/T 1363: units at 5 and 7 answer a search from 4 to 8, both are named and
// appended, TreeNode.dat holds exactly their two records, and normal polling then reaches them.
#include "engine/bus_search.h"
#include "equipment/equipment_edit.h"
#include "equipment/equipment_file.h"
#include "equipment/search_append.h"
#include "sim_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pellor {
namespace {

using namespace std::chrono_literals;

struct SearchProtocol
{
    const char* Name; // the simulator's --protocol
    uint8_t Protocol; // the monitor's Protocol setting
};

void PrintTo(const SearchProtocol& p, std::ostream* os)
{
    *os << p.Name;
}

const SearchProtocol kProtocols[] = {{"modbus", 2}, {"ydt", 0}};

class SearchSimEndToEnd : public test::SimEndToEnd, public ::testing::WithParamInterface<SearchProtocol>
{
protected:
    void SetUp() override
    {
        test::SimEndToEnd::SetUp();
        PortInfo.Protocol = GetParam().Protocol;
        run.engine.SearchHooks = &search;
    }
    void TearDown() override
    {
        run.engine.SearchHooks = nullptr;
        test::SimEndToEnd::TearDown();
    }

    TBusSearch search;
};

TEST_P(SearchSimEndToEnd, FindsNamesAppendsAndPollsTheUnits)
{
    auto sim = StartSim({"--protocol", GetParam().Name, "--units", "5,7"});
    run.engine.OpenCommPort();
    ASSERT_TRUE(run.engine.IsCommOpen());

    std::vector<int> probed;
    search.OnChange = [&] {
        if (probed.empty() || probed.back() != search.FSearchAddr)
            probed.push_back(search.FSearchAddr);
    };
    search.Start(4, 8);
    ASSERT_TRUE(run.Drive([&] { return !search.Running(); }, 60s)) << "the search did not end";

    EXPECT_EQ(probed, (std::vector<int>{3, 4, 5, 6, 7, 8, 9})) << "every address once, in order";
    EXPECT_EQ(search.Found(), (std::vector<uint8_t>{5, 7}));
    EXPECT_EQ(search.Outcome(), SearchOutcome::Completed);

    std::vector<AppendRow> rows = MoveAllFound(EquipmentList, search.Found());
    ASSERT_EQ(rows.size(), 2u);
    rows[0].name = "Hall A";
    rows[1].name = "机房一号"; // GBK BB FA B7 BF D2 BB BA C5
    ASSERT_EQ(CheckAppendRows(EquipmentList, rows).problem, AppendProblem::None);
    const AppendOutcome outcome = AppendRows(EquipmentList, rows);
    EXPECT_EQ(outcome.appended, 2);
    EXPECT_EQ(outcome.notAppended, 0);

    test::TempFolder record;
    TEquipmentSelection sel;
    CommitEquipmentList(EquipmentList, sel, record.path());

    std::vector<uint8_t> expected(84, 0x0D);
    expected[0] = 0;
    expected[1] = 5;
    for (int i = 0; i < 6; ++i)
        expected[2 + i] = static_cast<uint8_t>("Hall A"[i]);
    expected[42] = 3; // the second unit's node follows the first one's two page nodes
    expected[43] = 7;
    const uint8_t gbk[] = {0xBB, 0xFA, 0xB7, 0xBF, 0xD2, 0xBB, 0xBA, 0xC5};
    std::copy(std::begin(gbk), std::end(gbk), expected.begin() + 44);
    EXPECT_EQ(test::ReadBytes(record / kEquipmentFileName), expected);

    // The search is over, so the next requests go to the listed units again.
    const int replies5 = DeviceAt(5).ReplyCount;
    const int replies7 = DeviceAt(7).ReplyCount;
    EXPECT_TRUE(run.Drive(
        [&] { return DeviceAt(5).ReplyCount > replies5 && DeviceAt(7).ReplyCount > replies7; }, 30s));

    run.engine.CloseCommPort();
    EXPECT_EQ(sim->Stop(), 0);
}

TEST_P(SearchSimEndToEnd, StoppedByHandProbesNoFurther)
{
    auto sim = StartSim({"--protocol", GetParam().Name, "--units", "5,7"});
    run.engine.OpenCommPort();
    ASSERT_TRUE(run.engine.IsCommOpen());

    search.Start(4, 8);
    ASSERT_TRUE(run.Drive([&] { return search.Found() == std::vector<uint8_t>{5}; }, 30s));
    search.Stop();
    const uint8_t last = search.FSearchAddr;
    const int replies7 = DeviceAt(7).ReplyCount;
    run.Drive([] { return false; }, 3s);

    EXPECT_EQ(search.FSearchAddr, last);
    EXPECT_EQ(DeviceAt(7).ReplyCount, replies7) << "address 7 was probed after the stop";
    EXPECT_EQ(search.Outcome(), SearchOutcome::Blank);
    EXPECT_EQ(search.Found(), (std::vector<uint8_t>{5}));

    run.engine.CloseCommPort();
    EXPECT_EQ(sim->Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Protocols, SearchSimEndToEnd, ::testing::ValuesIn(kProtocols),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace pellor
