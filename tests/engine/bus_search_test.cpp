/*
 * Tests for TBusSearch, the scan for units over the bus addresses. Start sets the global
 * SearchMode to 0xFF and puts FSearchAddr one below the first address; each NextSearchAddress
 * steps up by one and returns the new address, and the step past the last address clears
 * SearchMode and ends with the Completed outcome. Found addresses are kept sorted by value and
 * stored once each. A hand Stop leaves the Blank outcome, and each change of state fires OnChange.
 */
#include "engine/bus_search.h"

#include <gtest/gtest.h>

#include "state/engine_state.h"

namespace pellor {
namespace {

class BusSearchTest : public ::testing::Test
{
protected:
    // SearchMode is global and shared with the search, so it is cleared before and after each test
    // to keep one test's value out of the next.
    void SetUp() override { SearchMode = 0; }
    void TearDown() override { SearchMode = 0; }

    TBusSearch search;
};

TEST_F(BusSearchTest, RangeFiveToSevenWithUnitsAtFiveAndSeven)
{
    search.Start(5, 7);
    EXPECT_EQ(SearchMode, 0xFF);
    // One below the first address, so the first NextSearchAddress returns 5.
    EXPECT_EQ(search.FSearchAddr, 4);

    std::vector<int> probes;
    for (int i = 0; i < 4; ++i) {
        const uint8_t a = search.NextSearchAddress();
        probes.push_back(a);
        if (a == 5 || a == 7)
            search.ReportFoundAddress(a);
        if (i < 3) {
            EXPECT_EQ(SearchMode, 0xFF) << "the search ended early, at " << int(a);
        }
    }
    // The fourth probe, 8, is the step past the end: it is still returned, but the search has
    // stopped by then.
    EXPECT_EQ(probes, (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(SearchMode, 0) << "passing the end clears SearchMode";
    EXPECT_FALSE(search.Running());
    EXPECT_EQ(search.Found(), (std::vector<uint8_t>{5, 7}));
    EXPECT_EQ(search.Outcome(), SearchOutcome::Completed);
}

TEST_F(BusSearchTest, FoundAddressesStaySortedAndSingle)
{
    search.Start(1, 252);
    for (uint8_t a : {200, 7, 35, 7, 200, 1, 35})
        search.ReportFoundAddress(a);
    // Sorted by value, not as text ("200" would come before "35" and "7").
    EXPECT_EQ(search.Found(), (std::vector<uint8_t>{1, 7, 35, 200}));
}

TEST_F(BusSearchTest, StoppingByHandLeavesTheBlankAndTheFinds)
{
    search.Start(1, 16);
    search.NextSearchAddress();
    search.ReportFoundAddress(1);
    search.NextSearchAddress();
    search.Stop();
    EXPECT_EQ(SearchMode, 0);
    EXPECT_EQ(search.Outcome(), SearchOutcome::Blank);
    // Stop keeps FSearchAddr at the last address handed out, 2, instead of rewinding it.
    EXPECT_EQ(search.FSearchAddr, 2);
    EXPECT_EQ(search.Found(), (std::vector<uint8_t>{1}));
}

TEST_F(BusSearchTest, NewSearchForgetsTheLastOne)
{
    search.Start(3, 3);
    search.NextSearchAddress();
    search.ReportFoundAddress(3);
    search.NextSearchAddress();
    ASSERT_EQ(search.Outcome(), SearchOutcome::Completed);

    search.Start(10, 12);
    EXPECT_TRUE(search.Found().empty());
    EXPECT_EQ(search.Outcome(), SearchOutcome::Blank);
    EXPECT_EQ(search.FSearchAddr, 9);
}

TEST_F(BusSearchTest, WholeBusEndsAfter252WithoutWrapping)
{
    search.Start(1, 252);
    int probes = 0;
    while (search.Running()) {
        const uint8_t a = search.NextSearchAddress();
        // Only addresses handed out while the search still runs are counted; the 253rd call
        // returns past the end and stops it.
        if (search.Running()) {
            ++probes;
            ASSERT_EQ(a, probes);
        }
        ASSERT_LE(probes, 252);
    }
    EXPECT_EQ(probes, 252);
    EXPECT_EQ(search.FSearchAddr, 253);
}

TEST_F(BusSearchTest, EveryStepIsReportedToTheWindow)
{
    int changes = 0;
    search.OnChange = [&] { ++changes; };
    search.Start(1, 2);           // 1
    search.NextSearchAddress();   // 2
    search.ReportFoundAddress(1); // 3
    // A second report of the same address changes nothing, so OnChange is not called.
    search.ReportFoundAddress(1); // nothing new
    search.Stop();                // 4
    EXPECT_EQ(changes, 4);
}

} // namespace
} // namespace pellor
