/*
 * Keeps the bus search's state. Every change to the range, the probe address, the found list or
 * SearchMode goes through Changed, so OnChange can follow it.
 */
#include "engine/bus_search.h"

#include <algorithm>

#include "state/engine_state.h"

namespace pellor {

namespace {

constexpr uint8_t kFlagSet = 0xFF;

} // namespace

void TBusSearch::Start(uint8_t first, uint8_t last)
{
    FFirst = first;
    FLast = std::max(first, last);
    // One below first, so the first NextSearchAddress returns first. With first 0 this wraps to
    // 255, and the first step wraps back to 0.
    FSearchAddr = static_cast<uint8_t>(first - 1);
    FFound.clear();
    FOutcome = SearchOutcome::Blank;
    SearchMode = kFlagSet;
    Changed();
}

void TBusSearch::Stop()
{
    SearchMode = 0;
    Changed();
}

bool TBusSearch::Running() const
{
    return SearchMode != 0;
}

uint8_t TBusSearch::NextSearchAddress()
{
    // The range ends at 252 at most, so the step past it cannot wrap.
    FSearchAddr = static_cast<uint8_t>(FSearchAddr + 1);
    // For a range of 10..12 the calls return 10, 11 and 12. The fourth returns 13, which lies past
    // the range, clears SearchMode and marks the search Completed.
    if (FSearchAddr > FLast) {
        SearchMode = 0;
        FOutcome = SearchOutcome::Completed;
    }
    Changed();
    return FSearchAddr;
}

void TBusSearch::ReportFoundAddress(uint8_t address)
{
    // Sorted insertion. A duplicate address returns early, so it adds nothing and fires no
    // OnChange.
    const auto at = std::lower_bound(FFound.begin(), FFound.end(), address);
    if (at != FFound.end() && *at == address)
        return;
    FFound.insert(at, address);
    Changed();
}

void TBusSearch::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace pellor
